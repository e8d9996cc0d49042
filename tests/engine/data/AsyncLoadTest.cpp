/*
 * Generated JSON scenes are loaded over several frames from a real content directory, to check
 * what is visible before, during and after activation. GroupsScene produces the text, the test
 * writes it beside build.json, Start points a new engine at the directory and each Frame advances
 * the load. One test holds activation back to look at the staged state; the other destroys the
 * engine midway.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/data/DataTestSupport.h"

using namespace eng;
using namespace datatest;

namespace {

// A scene big enough to need several steps: `groups` roots of 10 children each; every child
// points at the next group's first child (a forward reference for all but the last).
std::string GroupsScene(int groups) {
  std::string s = "{\"objects\": [";
  for (int g = 0; g < groups; ++g) {
    if (g) s += ",";
    s += "{\"name\": \"G" + std::to_string(g) + "\", \"children\": [";
    for (int c = 0; c < 10; ++c) {
      if (c) s += ",";
      // The modulo wraps the last group round to the first: of 200 groups, G57 points at /G58/C0
      // and G199 at /G0/C0.
      const std::string next = "/G" + std::to_string((g + 1) % groups) + "/C0";
      // g * 10 + c gives each child its own count, so /G57/C3 holds 573 and a mixed-up child would
      // show.
      s += "{\"name\": \"C" + std::to_string(c) + "\", \"components\": [{\"type\": \"DataProbe\", \"fields\": {\"count\": " +
           std::to_string(g * 10 + c) + ", \"target\": \"" + next + "\"}}]}";
    }
    s += "]}";
  }
  return s + "]}";
}

}  // namespace

TEST_F(ContentTest, AsyncProgressMovesOverFramesAndWaitsForActivation) {
  const auto content = tmp.path() / "content";
  // The order here sets the build indices, so index 0 below is Small.
  WriteFile(content / "build.json", R"({"scenes": ["Small", "Big"]})");
  WriteFile(content / "scenes/Small.json", R"({"objects": [{"name": "Old"}]})");
  WriteFile(content / "scenes/Big.json", GroupsScene(200));
  Start(content);
  std::string error;
  ASSERT_TRUE(engine->LoadSceneNow(0, error));

  auto op = engine->LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  std::vector<float> seen;
  // Stops once progress reaches 0.9; the limit of 60 frames makes a stalled load fail the check
  // below instead of looping forever.
  for (int i = 0; i < 60 && (seen.empty() || seen.back() < 0.9f); ++i) {
    Frame();
    seen.push_back(op->progress());
    EXPECT_EQ(engine->ActiveScene().name, "Small") << "the old scene stays while the new one builds";
  }
  const auto between = std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; });
  EXPECT_GE(between, 4) << "progress moves through several frames";
  // Equal neighbours still count as sorted, so progress may pause but must not go back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  ASSERT_FLOAT_EQ(seen.back(), 0.9f);

  for (int i = 0; i < 5; ++i) {
    Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "held back";
    EXPECT_FALSE(op->isDone());
  }
  EXPECT_EQ(engine->ActiveScene().name, "Small");
  EXPECT_NE(At("/Old"), nullptr);
  EXPECT_EQ(GameObject::Find("G0"), nullptr) << "staged objects are not found";

  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine->ActiveScene().name, "Big");
  EXPECT_EQ(engine->ActiveScene().rootCount(), 200);
  EXPECT_EQ(At("/Old"), nullptr);
  const DataProbe& p = Get<DataProbe>("/G57/C3");
  EXPECT_EQ(p.count, 573);
  EXPECT_EQ(p.target.get(), At("/G58/C0"));
  EXPECT_EQ(Get<DataProbe>("/G199/C9").target.get(), At("/G0/C0"));
}

TEST_F(ContentTest, AnEngineMayStopWhileALoadIsUnderWay) {
  const auto content = tmp.path() / "content";
  WriteFile(content / "build.json", R"({"scenes": ["Big"]})");
  // 100 groups make 1100 objects, enough that two frames must leave the build unfinished.
  WriteFile(content / "scenes/Big.json", GroupsScene(100));
  Start(content);
  auto op = engine->LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  Frame();
  Frame();
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_LT(op->progress(), 0.9f);
  engine.reset();  // the half-built objects go with the engine, and the build lets them go
  // op is still held after the engine is gone, so it has to answer without one.
  EXPECT_FALSE(op->isDone());
}
