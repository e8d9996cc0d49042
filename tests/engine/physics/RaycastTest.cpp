// Ray casts answer with colliders, honour layer masks and triggers, and read height fields exactly.
#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

namespace {

using namespace physics_scene;

class Rays : public PhysicsScene {
 protected:
  // Three walls across +x at x = 5 (layer 0), 10 (layer 8) and 15 (layer 2, "Ignore Raycast"), and a
  // trigger volume at x = 2.
  void SetUp() override {
    PhysicsScene::SetUp();
    const std::pair<float, int> walls[] = {{5.0f, 0}, {10.0f, 8}, {15.0f, 2}};
    for (auto [x, layer] : walls) {
      GameObject& w = GameObject::Create("Wall" + std::to_string(int(x)));
      w.layer = layer;
      w.transform().SetPosition({x, 0, 0});
      w.AddComponent<BoxCollider>().size = {1, 10, 10};
    }
    TriggerBox("Volume", {2, 0, 0}, {1, 10, 10});
  }
  std::string FirstHit(int mask, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, mask, hit, triggers)) return "none";
    return hit.collider->gameObject().name;
  }
};

TEST_F(Rays, TheNearestColliderInTheMaskAnswers) {
  struct Case {
    int mask;
    const char* expected;
  };
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, "Wall5"},
      {~1, "Wall10"},                // without layer 0
      {1 << 8, "Wall10"},            // only layer 8
      {1 << 2, "Wall15"},            // "Ignore Raycast" when asked for
      {Physics::kDefaultRaycastLayers & ~1 & ~(1 << 8), "none"},  // the default leaves out layer 2
      {Physics::kAllLayers & ~1 & ~(1 << 8), "Wall15"},
      {0, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstHit(c.mask), c.expected) << "mask " << c.mask;
  // The default mask misses layer 2 even when all else is out of the way.
  GameObject::Find("Wall5")->SetActive(false);
  GameObject::Find("Wall10")->SetActive(false);
  GameObject::Find("Volume")->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(Rays, TriggersAnswerOnlyWhenAskedOrByTheGlobalSetting) {
  EXPECT_EQ(FirstHit(Physics::kAllLayers, QueryTriggerInteraction::Ignore), "Wall5");
  EXPECT_EQ(FirstHit(Physics::kAllLayers, QueryTriggerInteraction::Collide), "Volume");
  EXPECT_EQ(FirstHit(Physics::kAllLayers, QueryTriggerInteraction::UseGlobal), "Volume");
  Physics::queriesHitTriggers = false;
  EXPECT_EQ(FirstHit(Physics::kAllLayers, QueryTriggerInteraction::UseGlobal), "Wall5");
  Physics::queriesHitTriggers = true;
}

TEST_F(Rays, AHitCarriesItsPointNormalAndDistanceAndRaycastAllSortsThem) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {2, 0, 0}, 100.0f, Physics::kAllLayers, hit, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(glm::length(hit.point - Vec3(4.5f, 1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(hit.normal, Vec3(-1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_EQ(hit.transform, &hit.collider->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  // Short rays stop short.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 4.0f, Physics::kAllLayers, hit, QueryTriggerInteraction::Ignore));

  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit& h : Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100.0f, Physics::kAllLayers,
                                                 QueryTriggerInteraction::Collide)) {
    names.push_back(h.collider->gameObject().name);
    distances.push_back(h.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Volume", "Wall5", "Wall10", "Wall15"}));
  EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
}

TEST_F(PhysicsScene, ARayMeetsAHeightFieldWhereItsSamplesSayAndItMovesWithItsObject) {
  // A 21 x 11 grid over 40 m x 20 m, centred on its object, heights sin(x) cos(z) times 3.
  GameObject& hill = GameObject::Create("Hill");
  auto& t = hill.AddComponent<TerrainCollider>();
  t.size = {40, 3, 20};
  std::vector<float> h;
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 21; ++c) h.push_back(std::sin(0.3f * float(c)) * std::cos(0.4f * float(r)));
  t.SetHeights(21, 11, h);
  for (Vec3 at : {Vec3(0, 0, 0), Vec3(4, 0, 2), Vec3(-13, 0, 6), Vec3(19, 0, -9)}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 50, 0), {0, -1, 0}, hit));
    // Bullet splits each cell into two triangles, so only the cell corners agree exactly.
    EXPECT_NEAR(hit.point.y, t.HeightAt(at.x, at.z), 0.3f) << at.x << ", " << at.z;
  }
  // At sample (column 12, row 7): x = -20 + 12 * 2 = 4, z = -10 + 7 * 2 = 4.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({4, 50, 4}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 3.0f * h[7 * 21 + 12], 1e-3f);

  hill.transform().SetPosition({100, 5, 0});
  ASSERT_TRUE(Physics::Raycast({104, 50, 4}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 5.0f + 3.0f * h[7 * 21 + 12], 1e-3f);
  EXPECT_FALSE(Physics::Raycast({4, 50, 4}, {0, -1, 0}));
}

TEST_F(PhysicsScene, ScaledObjectsScaleTheirColliders) {
  GameObject& box = GameObject::Create("Box");
  box.transform().SetLocalScale({4, 2, 1});
  box.AddComponent<BoxCollider>().center = {0.25f, 0, 0};  // 1 m in world units after scaling
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 0, 20});
  ball.transform().SetLocalScale(Vec3(3.0f));
  ball.AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, 3.0f, 1e-3f);  // centre 1 + half width 2
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 10, 20}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

}  // namespace

// Static colliders follow every move above them: their own object, an ancestor several levels up,
// two moves between queries, and a move made while the collider was switched off.
TEST_F(PhysicsScene, StaticCollidersFollowMovesOfThemselvesAndOfTheirAncestors) {
  GameObject& top = GameObject::Create("Top");
  GameObject& mid = GameObject::Create("Mid", &top.transform());
  GameObject& boxObject = GameObject::Create("Box", &mid.transform());
  auto& box = boxObject.AddComponent<BoxCollider>();
  box.size = {1, 1, 1};
  GameObject& bystander = GameObject::Create("Bystander");
  bystander.AddComponent<BoxCollider>().size = {1, 1, 1};
  bystander.transform().SetPosition({0, 0, 50});
  auto heightAt = [](float x, float z) {
    RaycastHit hit;
    return Physics::Raycast({x, 50, z}, {0, -1, 0}, hit) ? hit.point.y : -1.0f;
  };
  EXPECT_NEAR(heightAt(0, 0), 0.5f, 1e-3f);

  struct Move {
    const char* what;
    std::function<void()> move;
    Vec3 boxAt;
  };
  const std::vector<Move> moves = {
      {"its own object", [&] { boxObject.transform().SetLocalPosition({10, 0, 0}); }, {10, 0, 0}},
      {"the top ancestor", [&] { top.transform().SetPosition({0, 2, 20}); }, {10, 2, 20}},
      {"the middle one, twice", [&] {
         mid.transform().SetLocalPosition({0, 1, 0});
         mid.transform().SetLocalPosition({0, 3, 0});
       }, {10, 5, 20}},
      {"while switched off", [&] {
         box.SetEnabled(false);
         top.transform().SetPosition({-30, 0, 0});
         box.SetEnabled(true);
       }, {-20, 3, 0}},
  };
  Vec3 before{0, 0, 0};  // where the box was
  for (const Move& m : moves) {
    m.move();
    Step();
    EXPECT_NEAR(heightAt(m.boxAt.x, m.boxAt.z), m.boxAt.y + 0.5f, 1e-3f) << m.what;
    EXPECT_GT(std::abs(heightAt(before.x, before.z) - (before.y + 0.5f)), 0.1f) << m.what << ": still where it was";
    EXPECT_NEAR(heightAt(0, 50), 0.5f, 1e-3f) << m.what << ": the bystander stays";
    before = m.boxAt;
  }
}
