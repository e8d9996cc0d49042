/*
 * Scene loading is exercised against a source that builds its scenes in code, so no content files
 * are needed. CodeSource turns a name into an index and an index into a build, which makes a few
 * staged objects per Step and then hands over its roots. LoadSceneNow is checked as soon as it
 * returns, while LoadScene and LoadSceneAsync need Frame calls before their scene becomes active.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

using namespace eng;
using coretest::Recorder;

namespace {

// Builds scenes in code: scene k holds `objects` roots named "<scene>-<i>", a few per Step.
class CodeSource : public SceneSource {
 public:
  std::vector<std::string> names{"First", "Second", "Big"};
  int SceneCount() const override { return int(names.size()); }
  std::string NameAt(int i) const override { return names[i]; }
  int IndexOf(const std::string& n) const override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return int(i);
    // No match gives -1, which is not an index Begin can use: it reads names[index] directly.
    return -1;
  }
  std::unique_ptr<SceneBuild> Begin(int index, std::string&) override {
    struct Build : SceneBuild {
      std::string scene;
      int total, made = 0;
      std::vector<GameObject*> roots;
      std::string error;
      float Step() override {
        // k limits one Step to ten objects while made carries on between Steps: a total of 100
        // takes ten Steps, a total of 2 takes one.
        for (int k = 0; k < 10 && made < total; ++k, ++made) {
          GameObject& o = Engine::Current().CreateStaged(scene + "-" + std::to_string(made));
          o.AddComponent<Recorder>(scene);
          roots.push_back(&o);
        }
        // Begin sets total to 2 or 100, so this never divides by zero; for 100 objects the first
        // Step returns 0.1.
        return float(made) / float(total);
      }
      bool Done() const override { return made >= total; }
      const std::string& Error() const override { return error; }
      // Moves the list out, so the roots can be taken once; the build holds plain pointers and
      // does not delete the objects.
      std::vector<GameObject*> TakeRoots() override { return std::move(roots); }
    };
    auto b = std::make_unique<Build>();
    b->scene = names[index];
    // Index 2 is "Big", made large enough for the async test to see progress between its start and
    // its end.
    b->total = index == 2 ? 100 : 2;
    return b;
  }
};

struct SceneTest : ::testing::Test {
  Engine engine{EngineConfig{}};
  SceneTest() {
    engine.SetSceneSource(std::make_unique<CodeSource>());
    coretest::Events().clear();
  }
  void Frame() { engine.Frame(1.0 / 60); }
};

}  // namespace

TEST_F(SceneTest, LoadReplacesTheWholeSceneAtTheEndOfTheFrame) {
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(0, error));
  EXPECT_EQ(engine.ActiveScene().name, "First");
  // A Ref tests false once its object is destroyed, which a raw pointer could not show after the
  // load.
  Ref<GameObject> first(engine.ActiveScene().roots()[0]);
  EXPECT_TRUE(engine.LoadScene("Second"));
  EXPECT_TRUE(first) << "nothing changes before the frame ends";
  Frame();
  EXPECT_FALSE(first);
  EXPECT_EQ(engine.ActiveScene().name, "Second");
  EXPECT_EQ(engine.ActiveScene().buildIndex, 1);
  EXPECT_EQ(engine.ActiveScene().rootCount(), 2);
  EXPECT_TRUE(engine.LoadScene(0));
  Frame();
  EXPECT_EQ(engine.ActiveScene().name, "First");
}

TEST_F(SceneTest, UnknownSceneWritesAnErrorAndLoadsNothing) {
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(0, error));
  // Marks the place in the log, so that only lines written from here on are counted.
  const auto before = Log::Next();
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  Frame();
  EXPECT_EQ(engine.ActiveScene().name, "First");
  // Read before the async attempt below, so the count of one covers LoadScene and the frame alone.
  auto lines = Log::Since(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("Nowhere"), std::string::npos);
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(0, error));
  GameObject* keep = engine.ActiveScene().roots()[0];
  auto& child = GameObject::Create("Child", &keep->transform());
  DontDestroyOnLoad(child);  // marks the root, as a child cannot leave its parent
  Ref<GameObject> k(keep);
  ASSERT_TRUE(engine.LoadSceneNow(1, error));
  EXPECT_TRUE(k);
  EXPECT_EQ(engine.PersistentScene().rootCount(), 1);
  EXPECT_EQ(k->scene(), &engine.PersistentScene());
  EXPECT_EQ(GameObject::Find("Child"), &child);
}

TEST_F(SceneTest, AsyncLoadProgressMovesOverFramesAndWaitsForActivation) {
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(0, error));
  auto op = engine.LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  std::vector<float> seen;
  // Twenty frames leave room for the build to finish and for progress to settle at 0.9 while
  // activation is held.
  for (int i = 0; i < 20; ++i) {
    Frame();
    seen.push_back(op->progress());
  }
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }), 3)
      << "progress moves through several frames";
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.ActiveScene().name, "First") << "held back: the old scene stays";
  EXPECT_EQ(GameObject::Find("Big-0"), nullptr) << "staged objects are not found";
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine.ActiveScene().name, "Big");
  EXPECT_EQ(engine.ActiveScene().rootCount(), 100);
}
