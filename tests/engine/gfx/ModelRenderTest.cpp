// Mesh renderers that draw a node of a glTF model from the content's models/ folder: drawn where
// their object stands, in their material (or the file's colour without one), one GPU mesh for
// every renderer of the same mesh; a file or node that cannot be drawn is named in the log.
#include <cstring>
#include <fstream>

#include "tests/engine/gfx/GfxFixture.h"

namespace gfxtest {
namespace {

// A 1 m square in the xy plane facing -z, in blue; nodes "Panel" and "Copy" share its mesh,
// "Hinge" has none.
void WriteModel(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const float pos[12] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
  const uint16_t idx[6] = {0, 2, 1, 0, 3, 2};  // counter-clockwise seen from -z
  std::ofstream bin(dir / "panel.bin", std::ios::binary);
  bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
  bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
  std::ofstream(dir / "panel.gltf") << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1, 2]}],
    "nodes": [{"name": "Panel", "mesh": 0}, {"name": "Copy", "mesh": 0}, {"name": "Hinge"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.1, 0.2, 0.9, 1]}}],
    "buffers": [{"uri": "panel.bin", "byteLength": 60}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]})";
}

class ModelRender : public GfxTest {
 protected:
  testsupport::TempDir content;
  void Configure(EngineConfig& c) override {
    WriteModel(content.path() / "models");
    c.contentDir = content.path();
  }
  static MeshRenderer& AddModel(const std::string& name, const std::string& node, Vec3 at,
                                std::shared_ptr<Material> material = nullptr, const std::string& file = "panel.gltf") {
    // Filled in while hidden, as a scene file's fields are, so its first wake sees them.
    GameObject& o = GameObject::Create(name);
    o.SetActive(false);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh.kind = MeshKind::Model;
    r.mesh.model = file;
    r.mesh.node = node;
    r.material = std::move(material);
    o.SetActive(true);
    return r;
  }
};

TEST_F(ModelRender, NodesDrawWhereTheirObjectsStandAndShareOneMesh) {
  FlatLight();
  AddCamera(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  const Color background = camera().backgroundColor;
  const size_t before = backend().renderer().Meshes().Count();
  AddModel("Red", "Panel", Vec3(-1.0f, 0.0f, 6.0f), MakeMaterial("Paint", Color(0.9f, 0.1f, 0.1f, 1.0f)));
  AddModel("OwnColour", "Copy", Vec3(1.0f, 0.0f, 6.0f));
  const gl::Image img = Frame();
  EXPECT_EQ(backend().Stats().meshRenderers, 2);
  EXPECT_EQ(backend().renderer().Meshes().Count(), before + 1) << "two nodes of one mesh upload it once";
  const Color red = At(img, ScreenOf(Vec3(-1.0f, 0.0f, 6.0f)));
  EXPECT_GT(red.x, red.z + 0.3f) << "the renderer's material";
  const Color own = At(img, ScreenOf(Vec3(1.0f, 0.0f, 6.0f)));
  EXPECT_GT(own.z, own.x + 0.3f) << "the file's colour when the renderer has no material";
  // The square is 1 m wide: 0.6 m from its centre is background.
  EXPECT_LT(Diff(At(img, ScreenOf(Vec3(-1.6f, 0.0f, 6.0f))), background), 0.02f);
  EXPECT_LT(Diff(At(img, ScreenOf(Vec3(0.0f, 0.0f, 6.0f))), background), 0.02f);
}

TEST_F(ModelRender, AFileOrNodeThatCannotBeDrawnIsNamedInTheLog) {
  AddCamera(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  struct Case {
    const char* node;
    const char* file;
    const char* line;  // after "MeshRenderer on /<object>: "
  };
  const Case cases[] = {
      {"Panel", "none.gltf", "models/none.gltf: "},
      {"Door", "panel.gltf", "models/panel.gltf has no node \"Door\""},
      {"Hinge", "panel.gltf", "models/panel.gltf has no node \"Hinge\" with a mesh"},
      {"Panel", "../panel.gltf", "models/../panel.gltf: not a plain file name"},
      {"", "panel.gltf", "a model mesh names its file and its node"},
  };
  int k = 0;
  for (const Case& c : cases) {
    const int64_t since = Log::Next();
    const std::string name = "Bad" + std::to_string(k++);
    AddModel(name, c.node, Vec3(0.0f, 0.0f, 6.0f), nullptr, c.file);
    EXPECT_EQ(CountLines("MeshRenderer on /" + name + ": " + c.line, since), 1) << c.file << " " << c.node;
  }
  Frame();
  EXPECT_EQ(backend().Stats().meshRenderers, 0) << "nothing to draw, and no crash";
}

}  // namespace
}  // namespace gfxtest
