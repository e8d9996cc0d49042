// Materials are shared by reference: one name, one object, across renderers and scene loads.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestSupport.h"

#include "tests/support/RegistryFields.h"

namespace {

using namespace eng;

using testsupport::GetField;
using testsupport::NoRefs;
using testsupport::SetField;

// Checks how renderers obtain, share and reject materials, using a temporary content folder with
// one valid and one faulty material file. The constructor writes the files first, then starts an
// engine on that folder and opens a scene, so every test begins with fresh content. Tests assign
// fields by name from JSON and read them back the same way, then compare material pointers to tell
// a shared object from an equal copy. Failures are observed through the returned error text or
// through log lines written after a remembered position.
struct MaterialTest : ::testing::Test {
  // Declared before the engine, so it is destroyed after it and the folder object outlives its
  // user.
  testsupport::TempDir content;
  std::unique_ptr<Engine> engine;
  MaterialTest() {
    std::filesystem::create_directories(content.path() / "materials");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // engine starts.
    std::ofstream(content.path() / "materials" / "Road.json")
        << R"({ // comments are allowed in content files
              "color": [1, 0, 0, 1], "mainTexture": "asphalt" })";
    // The key is spelled differently from the accepted "color" on purpose: loading this material
    // has to fail with an error naming the key.
    std::ofstream(content.path() / "materials" / "Broken.json") << R"({"colour": [1, 0, 0, 1]})";
    engine = std::make_unique<Engine>(EngineConfig{.contentDir = content.path()});
    engine->NewScene("Test");
  }
  MeshRenderer& Renderer(const std::string& name) { return GameObject::Create(name).AddComponent<MeshRenderer>(); }
};

TEST_F(MaterialTest, SameNameIsTheSameObjectSoAColourChangeShowsEverywhere) {
  MeshRenderer& a = Renderer("A");
  MeshRenderer& b = Renderer("B");
  SpriteRenderer& s = GameObject::Create("S").AddComponent<SpriteRenderer>();
  std::string error;
  ASSERT_TRUE(SetField(a, "material", "Road", error)) << error;
  ASSERT_TRUE(SetField(b, "material", "Road", error)) << error;
  // An object holding nothing but a name refers to the shared material, just as the plain string
  // does.
  ASSERT_TRUE(SetField(s, "material", json{{"name", "Road"}}, error)) << error;
  ASSERT_EQ(a.material.get(), b.material.get());
  ASSERT_EQ(a.material.get(), s.material.get());
  // Reading back gives the full contents along with the name, although only a name was assigned.
  EXPECT_EQ(GetField(b, "material"),
            (json{{"name", "Road"}, {"color", {1.0, 0.0, 0.0, 1.0}}, {"mainTexture", "asphalt"}}));

  // Shader property names map onto the material's fields: _Color changes color and _MainTex
  // changes mainTexture. The change is made through one renderer and read through the other two.
  a.material->SetColor("_Color", Color(0, 0, 1, 1));
  a.material->SetTexture("_MainTex", "snow");
  EXPECT_EQ(GetField(b, "material")["color"], (json{0.0, 0.0, 1.0, 1.0}));
  EXPECT_EQ(GetField(s, "material")["mainTexture"], "snow");

  // A later scene naming the same material gets the painted one, not a fresh copy of the file.
  engine->NewScene("Next");
  MeshRenderer& c = Renderer("C");
  ASSERT_TRUE(SetField(c, "material", "Road", error)) << error;
  // The file says red, so blue shows that the object from the earlier scene was reused.
  EXPECT_EQ(c.material->color, Color(0, 0, 1, 1));
}

TEST_F(MaterialTest, InstantiatedRenderersShareTheTemplatesMaterial) {
  MeshRenderer& a = Renderer("A");
  std::string error;
  ASSERT_TRUE(SetField(a, "material", "Road", error)) << error;
  GameObject& copy = Instantiate(a.gameObject());
  // Compares pointers, because a cloned material with equal values would no longer follow later
  // colour changes.
  EXPECT_EQ(copy.GetComponent<MeshRenderer>()->material.get(), a.material.get());
}

TEST_F(MaterialTest, InlineMaterials) {
  MeshRenderer& a = Renderer("A");
  MeshRenderer& b = Renderer("B");
  std::string error;
  // A named inline object defines the shared material of that name...
  ASSERT_TRUE(SetField(a, "material", json{{"name", "Chrome"}, {"color", {0.5, 0.5, 0.5, 1}}}, error)) << error;
  // No file named Chrome was written, so this lookup succeeds only through the definition made
  // inline above.
  ASSERT_TRUE(SetField(b, "material", "Chrome", error)) << error;
  EXPECT_EQ(a.material.get(), b.material.get());
  // ...and an automation `set` of a named material updates that shared object.
  ASSERT_TRUE(SetField(b, "material", json{{"name", "Chrome"}, {"mainTexture", "metal"}}, error)) << error;
  EXPECT_EQ(a.material->mainTexture, "metal");
  // An update touches only the keys it contains: the texture was set through the other renderer
  // and the grey stays.
  EXPECT_EQ(a.material->color, Color(0.5f, 0.5f, 0.5f, 1.0f));
  // An object without a name is a material of its own.
  ASSERT_TRUE(SetField(a, "material", json{{"color", {0, 1, 0, 1}}}, error)) << error;
  ASSERT_TRUE(SetField(b, "material", json{{"color", {0, 1, 0, 1}}}, error)) << error;
  // The two have equal contents but stay separate objects, so painting one leaves the other alone.
  EXPECT_NE(a.material.get(), b.material.get());
  ASSERT_TRUE(SetField(a, "material", nullptr, error));
  EXPECT_EQ(a.material, nullptr);
  EXPECT_TRUE(GetField(a, "material").is_null());
}

TEST_F(MaterialTest, BadMaterialsAreErrorsThatSayWhy) {
  struct Case {
    json value;
    std::string expected;
  };
  // Names that try to leave the materials folder are refused as names, with a different message
  // from a well-formed name that has no file. Errors inside a file and inside an inline object
  // read the same.
  const std::vector<Case> cases = {
      {"Missing", "unknown material \"Missing\""},
      {"../Road", "not a material name"},
      {json{{"name", "../../etc/passwd"}}, "not a material name"},
      {"Broken", "no property colour"},
      {json{{"name", "X"}, {"colour", {1, 0, 0, 1}}}, "no property colour"},
      {json{{"color", {1, 0}}}, "color: expected an array of 4 numbers"},
      {42, "expected a material name"},
  };
  MeshRenderer& a = Renderer("A");
  for (const Case& c : cases) {
    // Declared inside the loop so that a message from one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(SetField(a, "material", c.value, error)) << c.value.dump();
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.value.dump() << " gave: " << error;
  }
  // After all the failed assignments the field is still null: a rejected value leaves no
  // half-built material behind.
  EXPECT_EQ(a.material, nullptr);
}

TEST_F(MaterialTest, UnknownShaderPropertiesAreRefusedWithAWarning) {
  Material m("M");
  // Remembers the current log position, so the searches below ignore earlier lines.
  const int64_t mark = Log::Next();
  EXPECT_TRUE(m.SetColor("_TintColor", Color(0.5f)));
  EXPECT_TRUE(m.SetColor("_EmissionColor", Color(0.25f)));  // lamps glow with it
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0.25f));
  EXPECT_FALSE(m.SetColor("_SpecColor", Color(1.0f)));
  EXPECT_FALSE(m.SetTexture("_BumpMap", "n"));
  // The refused calls left the tint as it was set.
  EXPECT_EQ(m.GetColor("_TintColor"), Color(0.5f));
  EXPECT_TRUE(Log::Contains("Material M has no colour property _SpecColor", mark));
  EXPECT_TRUE(Log::Contains("Material M has no texture property _BumpMap", mark));
}

TEST_F(MaterialTest, MeshShapesThatCannotBeBuiltAreReportedWithTheObjectPath) {
  GameObject& ground = GameObject::Create("Ground");
  // Kept inactive while the mesh is filled in, so the shape is not checked until the object is
  // activated.
  ground.SetActive(false);
  auto& r = ground.AddComponent<MeshRenderer>();
  std::string error;
  // The assignment itself succeeds with three heights for a 2 by 2 grid; the count is only
  // compared on activation.
  ASSERT_TRUE(SetField(r, "mesh", json{{"kind", "heightfield"}, {"columns", 2}, {"rows", 2}, {"heights", {0, 1, 2}}}, error))
      << error;
  const int64_t mark = Log::Next();
  ground.SetActive(true);
  EXPECT_TRUE(Log::Contains("MeshRenderer on /Ground: a height field of 2 x 2 needs 4 heights, not 3", mark));

  r.mesh.heights = {0, 1, 2, 3};
  // The field is centred on the origin, so x and z run from -5 to 5, and the heights are
  // multiplied by the y size. The last corner is therefore 3 * 2 = 6.
  r.mesh.size = Vec3(10, 2, 10);
  EXPECT_FLOAT_EQ(r.mesh.HeightAt(-5, -5), 0.0f);
  EXPECT_FLOAT_EQ(r.mesh.HeightAt(5, 5), 6.0f);
  EXPECT_FLOAT_EQ(r.mesh.HeightAt(0, 0), 3.0f);  // the mean of the four corners, scaled by 2
}

}  // namespace
