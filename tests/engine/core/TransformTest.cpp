#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/core/Recorder.h"

using namespace eng;
using coretest::EngineTest;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathTest, EulerConventionYawTurnsForwardTowardRightAndRoundTrips) {
  ExpectNear(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});  // positive pitch looks down
  ExpectNear(QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 100, 5), Vec3(0, 270, 0), Vec3(45, 0, 180)}) {
    const Quat q = QuatFromEuler(e);
    const Quat back = QuatFromEuler(EulerFromQuat(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(EulerFromQuat(QuatFromEuler({0, -90, 0})), {0, 270, 0});
}

TEST_F(EngineTest, WorldAndLocalPosesThroughTheHierarchy) {
  auto& parent = Make("P");
  auto& child = Make("C", &parent.transform());
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.transform().GetPosition(), {12, 0, 0});
  ExpectNear(child.transform().Forward(), {1, 0, 0});
  child.transform().SetPosition({10, 0, -4});
  ExpectNear(child.transform().localPosition(), {2, 0, 0});
  EXPECT_EQ(parent.transform().GetChild(0), &child.transform());
  EXPECT_EQ(parent.transform().GetChild(1), nullptr);
}

TEST_F(EngineTest, LookAtRotateTranslate) {
  auto& o = Make("A");
  o.transform().LookAt(Vec3(5, 0, 0));
  ExpectNear(o.transform().Forward(), {1, 0, 0});
  ExpectNear(o.transform().Up(), {0, 1, 0});
  o.transform().Rotate({0, -90, 0});
  ExpectNear(o.transform().Forward(), {0, 0, 1});
  o.transform().Translate({0, 0, 3});
  ExpectNear(o.transform().GetPosition(), {0, 0, 3});
  o.transform().SetEulerAngles({0, 90, 0});
  o.transform().Translate({0, 0, 1});  // local forward is now +X
  ExpectNear(o.transform().GetPosition(), {1, 0, 3});
  ExpectNear(o.transform().Right(), {0, 0, -1});
}

TEST_F(EngineTest, ReparentKeepsWorldPoseAndMovesActivity) {
  auto& hiddenParent = Make("H");
  hiddenParent.SetActive(false);
  auto& o = Make("O");
  auto& r = Rec(o, "o");
  (void)r;
  o.transform().SetPosition({1, 2, 3});
  hiddenParent.transform().SetPosition({5, 5, 5});
  Take();
  o.transform().SetParent(&hiddenParent.transform());
  ExpectNear(o.transform().GetPosition(), {1, 2, 3});
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_EQ(Take(), (std::vector<std::string>{"o.OnDisable"}));
  EXPECT_EQ(engine.ActiveScene().rootCount(), 1);
  o.transform().SetParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_EQ(engine.ActiveScene().rootCount(), 2);
}

// World poses are cached; every change above a transform must reach it, and only those.
TEST_F(EngineTest, CachedWorldPosesFollowEveryChangeAboveThemAndVersionsSayWhatMoved) {
  auto& a = Make("A");
  auto& b = Make("B", &a.transform());
  auto& c = Make("C", &b.transform());
  auto& sibling = Make("S", &a.transform());
  c.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(c.transform().GetPosition(), {0, 0, 1});  // read: the chain is fresh now

  const uint64_t cBefore = c.transform().version();
  sibling.transform().SetLocalPosition({7, 7, 7});
  EXPECT_EQ(c.transform().version(), cBefore) << "a sibling's move is not a change of C";

  a.transform().SetPosition({10, 0, 0});
  ExpectNear(c.transform().GetPosition(), {10, 0, 1});
  EXPECT_NE(c.transform().version(), cBefore);

  // Two changes in a row above a transform that was not read in between.
  b.transform().SetLocalEulerAngles({0, 90, 0});
  a.transform().SetLocalScale({2, 2, 2});
  ExpectNear(c.transform().GetPosition(), {12, 0, 0});
  ExpectNear(c.transform().Forward(), {1, 0, 0});
  ExpectNear(c.transform().GetLossyScale(), {2, 2, 2});

  // Reparenting with the local pose kept moves the world pose with the new parent.
  auto& far = Make("Far");
  far.transform().SetPosition({0, 100, 0});
  ExpectNear(b.transform().GetPosition(), {10, 0, 0});
  b.transform().SetParent(&far.transform(), false);
  ExpectNear(c.transform().GetPosition(), {1, 100, 0});
  ExpectNear(c.transform().GetLossyScale(), {1, 1, 1});

  // A version difference between C and B counts only what lies between them.
  const uint64_t between = c.transform().version() - b.transform().version();
  far.transform().SetPosition({0, 50, 0});
  EXPECT_EQ(c.transform().version() - b.transform().version(), between);
  c.transform().SetLocalPosition({0, 0, 2});
  EXPECT_NE(c.transform().version() - b.transform().version(), between);
}

// What a system following some transforms is told moved: a watched transform when it or any
// ancestor changed, each once, never an unwatched one, and only what changed since it last asked.
TEST_F(EngineTest, WatchedTransformsAreReportedOnceWhenTheyOrAnAncestorMoved) {
  auto& root = Make("Root");
  auto& mid = Make("Mid", &root.transform());
  auto& leaf = Make("Leaf", &mid.transform());
  auto& other = Make("Other");
  auto& loose = Make("Loose");
  auto take = [] {
    std::vector<Transform*> out;
    Transform::TakeMoved(out);
    return out;
  };
  leaf.transform().Watch();
  other.transform().Watch();
  take();
  EXPECT_TRUE(take().empty());

  root.transform().SetPosition({1, 0, 0});
  leaf.transform().SetLocalPosition({0, 1, 0});  // both it and an ancestor changed: listed once
  loose.transform().SetPosition({5, 0, 0});      // not watched
  EXPECT_EQ(take(), (std::vector<Transform*>{&leaf.transform()}));
  EXPECT_TRUE(take().empty());

  other.transform().SetPosition({0, 0, 2});
  mid.transform().SetLocalRotation(QuatFromEuler({0, 90, 0}));
  auto moved = take();
  std::sort(moved.begin(), moved.end());
  auto both = std::vector<Transform*>{&leaf.transform(), &other.transform()};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(moved, both);

  // Moved under another parent, the watched leaf follows its new ancestors, not its old ones.
  leaf.transform().SetParent(&loose.transform());
  take();
  root.transform().SetPosition({2, 0, 0});
  EXPECT_TRUE(take().empty());
  loose.transform().SetPosition({6, 0, 0});
  EXPECT_EQ(take(), (std::vector<Transform*>{&leaf.transform()}));

  // A destroyed transform is never reported, and an unwatched one no more.
  other.transform().SetPosition({0, 0, 3});
  DestroyImmediate(&other);
  leaf.transform().Unwatch();
  loose.transform().SetPosition({7, 0, 0});
  EXPECT_TRUE(take().empty());
}
