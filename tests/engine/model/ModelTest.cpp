// glTF models: a well-formed file gives its node tree and triangles; a bad one gives an error that
// names the file and what is wrong, and leaves nothing half-read; a file cannot make the loader
// read outside its own folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/render/Model.h"
#include "tests/support/TestSupport.h"

namespace {

// One triangle: three float positions (36 bytes), then three 16-bit indices (6 bytes, 2 of padding).
std::vector<unsigned char> TriangleBytes(uint16_t lastIndex = 2) {
  // The corners are (0, 0, 0), (1, 0, 0) and (0, 1, 0), so the only valid indices are 0 to 2.
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The fourth value is the padding. A caller that passes 7 as `lastIndex` gets a buffer whose
  // layout is still right and whose only fault is an index with no vertex.
  const uint16_t idx[4] = {0, 1, lastIndex, 0};
  // 36 bytes of positions and 8 of indices make 44, the byteLength that Gltf() declares; change
  // one and the other must follow.
  std::vector<unsigned char> b(44);
  std::memcpy(b.data(), pos, 36);
  std::memcpy(b.data() + 36, idx, 8);
  return b;
}

std::string Gltf(const std::string& meshes, const std::string& accessors, const std::string& uri = "truck.bin",
                 const std::string& version = "2.0") {
  // The arguments are pasted in as they are: `meshes` and `accessors` must be whole JSON arrays,
  // while `uri` and `version` land inside quotes. The second buffer view covers 6 bytes, leaving
  // the padding out.
  return R"({"asset": {"version": ")" + version + R"("},
    "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Body", "mesh": 0, "translation": [0, 1, 0], "children": [1]},
              {"name": "WheelFL", "translation": [0.9, -0.6, 1.3]}],
    "meshes": )" + meshes + R"(,
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.2, 0.1, 1]}}],
    "buffers": [{"uri": ")" + uri + R"(", "byteLength": 44}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": )" + accessors + "}";
}

// The numbers are indices into other arrays: accessor 0 for positions, accessor 1 for the indices,
// and material 0.
const std::string kMesh = R"([{"name": "Shell", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}])";
// In glTF 5126 means float and 5123 unsigned 16-bit, matching what TriangleBytes writes: three
// VEC3 fill the 36-byte view and three scalars the 6-byte one.
const std::string kAccessors = R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                                   {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";

class ModelTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  /// The model in models/, its buffer beside it; a copy of the buffer one folder up as well.
  std::filesystem::path Write(const std::string& name, const std::string& gltf, const std::vector<unsigned char>& bin = TriangleBytes()) {
    // An ofstream does not create folders. The call does no harm when the folder exists, which
    // matters because one test calls Write in a loop.
    std::filesystem::create_directories(dir.path() / "models");
    // The copy one folder up makes "../truck.bin" a real, readable file, so a load that refuses it
    // does so for where it is, not because it is missing.
    for (const auto& at : {dir.path() / "models" / "truck.bin", dir.path() / "truck.bin"})
      std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(dir.path() / "models" / name) << gltf;
    return dir.path() / "models" / name;
  }
};

TEST_F(ModelTest, AWellFormedFileGivesItsNodesAndTriangles) {
  eng::Model m;
  std::string error;
  ASSERT_TRUE(eng::Model::Load(Write("truck.gltf", Gltf(kMesh, kAccessors)), m, error)) << error;
  ASSERT_EQ(m.meshes.size(), 1u);
  ASSERT_EQ(m.meshes[0].primitives.size(), 1u);
  const eng::Model::Primitive& p = m.meshes[0].primitives[0];
  EXPECT_EQ(p.positions.size(), 3u);
  EXPECT_EQ(p.positions[1], eng::Vec3(1, 0, 0));
  // The file stores 16-bit indices; the model holds them widened to 32 bits.
  EXPECT_EQ(p.indices, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_FLOAT_EQ(p.baseColor.x, 0.8f);
  const eng::Model::Node* wheel = m.FindNode("WheelFL");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(m.nodes[size_t(wheel->parent)].name, "Body");
  // -1 marks a node without a mesh.
  EXPECT_EQ(wheel->mesh, -1);
  // The wheel node's place in the model: its own offset on top of the body's.
  const eng::Vec3 at(m.WorldMatrix(1)[3]);
  EXPECT_NEAR(at.x, 0.9f, 1e-6f);
  // Body's 1 plus the wheel's -0.6 gives 0.4; x and z stay the wheel's own because Body is shifted
  // only in y.
  EXPECT_NEAR(at.y, 0.4f, 1e-6f);
  EXPECT_NEAR(at.z, 1.3f, 1e-6f);
  EXPECT_EQ(m.FindNode("WheelRR"), nullptr);
}

TEST_F(ModelTest, ABadFileGivesAClearError) {
  const std::string noPosition = R"([{"primitives": [{"attributes": {"NORMAL": 0}}]}])";
  // Ten VEC3 floats need 120 bytes, but the view holds 36.
  const std::string tooMany = R"([{"bufferView": 0, "componentType": 5126, "count": 10, "type": "VEC3"},
                                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
  // Three VEC2 floats take 24 bytes and fit in the view, so the element type is the only thing
  // wrong.
  const std::string wrongType = R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC2"},
                                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
  struct Case {
    const char* what;
    std::string gltf;
    std::vector<unsigned char> bin;
    const char* error;  // part of the message after "bad.gltf: "
  };
  // Each case spoils one thing and leaves the rest valid, so the expected message can come only
  // from that fault. The last one writes 20 bytes where the file declares 44, and the message has
  // to mention the 44.
  const Case cases[] = {
      {"not JSON", "{\"asset\": ", TriangleBytes(), ""},
      {"no meshes", Gltf("[]", kAccessors), TriangleBytes(), "the file has no meshes"},
      {"no positions", Gltf(noPosition, kAccessors), TriangleBytes(), "mesh 0 primitive 0 has no POSITION"},
      {"positions past the buffer", Gltf(kMesh, tooMany), TriangleBytes(), "accessor 0 reaches past the end of its buffer"},
      {"positions of the wrong type", Gltf(kMesh, wrongType), TriangleBytes(), "accessor 0 has the wrong element type"},
      {"an index past the vertices", Gltf(kMesh, kAccessors), TriangleBytes(7), "index 7 is past the last vertex"},
      {"a buffer outside the folder", Gltf(kMesh, kAccessors, "../truck.bin"), TriangleBytes(), "outside the model's folder"},
      {"a missing buffer file", Gltf(kMesh, kAccessors, "gone.bin"), TriangleBytes(), "gone.bin"},
      {"a truncated buffer file", Gltf(kMesh, kAccessors), std::vector<unsigned char>(20), "44"},
  };
  for (const Case& c : cases) {
    eng::Model m;
    // Stale nodes are put in first; with a fresh model the emptiness check below would pass even
    // if Load never cleared its output.
    m.nodes.resize(3);
    std::string error;
    EXPECT_FALSE(eng::Model::Load(Write("bad.gltf", c.gltf, c.bin), m, error)) << c.what;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("bad.gltf: ", 0), 0u) << c.what << ": " << error;
    // The "not JSON" case expects an empty string, which find() matches in any message; this check
    // is what demands some text after the file name.
    EXPECT_GT(error.size(), std::string("bad.gltf: ").size()) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(m.nodes.empty() && m.meshes.empty()) << c.what << ": a failed load leaves nothing";
  }
}

// What the renderers share: each file read once, a bad or missing one named with its folder, and
// a name that would leave the models folder refused unread.
TEST_F(ModelTest, TheLibraryNamesTheContentFileAtFault) {
  // Write also leaves truck.bin above models/, so the "../truck.bin" case below names a file that
  // exists and must be refused for its name.
  Write("truck.gltf", Gltf(kMesh, kAccessors));
  std::filesystem::create_directories(dir.path() / "models" / "ai");
  std::ofstream(dir.path() / "models" / "ai" / "broken.glb") << "glTF but not really";
  // The library gets the folder that contains models/, and the messages below show names with
  // "models/" in front.
  eng::ModelLibrary library(dir.path());
  std::string error;
  const auto truck = library.Shared("truck.gltf", error);
  ASSERT_NE(truck, nullptr) << error;
  // This compares pointers, not contents: the second request must return the very same object.
  EXPECT_EQ(library.Shared("truck.gltf", error), truck) << "one copy for every renderer";
  struct Case {
    const char* name;
    const char* error;  // how the message starts
  };
  const Case cases[] = {
      {"ai/broken.glb", "models/ai/broken.glb: "},
      {"none.glb", "models/none.glb: "},
      {"../truck.bin", "models/../truck.bin: not a plain file name"},
      {"/etc/passwd", "models//etc/passwd: not a plain file name"},
  };
  for (const Case& c : cases) {
    // Without clearing, a message left by the previous case could hide a call that sets none.
    error.clear();
    EXPECT_EQ(library.Shared(c.name, error), nullptr) << c.name;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    EXPECT_GT(error.size(), std::string(c.error).size()) << c.name << ": the message says what is wrong";
  }
}

TEST_F(ModelTest, AMissingFileSaysSo) {
  eng::Model m;
  std::string error;
  // Nothing was written in this test, so the file cannot be there. The message starts with the
  // bare file name, not the full path.
  EXPECT_FALSE(eng::Model::Load(dir.path() / "none.gltf", m, error));
  EXPECT_EQ(error.rfind("none.gltf: ", 0), 0u) << error;
}

}  // namespace
