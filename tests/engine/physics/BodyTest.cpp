// Rigid bodies as components: their switches, teleports from code, and bodies made of child colliders.
#include <functional>

#include "engine/core/Automation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/RegistryFields.h"

namespace {

using namespace physics_scene;

TEST_F(PhysicsScene, AFallingBodyStopsWhileKinematicAndFallsAgainAfterwards) {
  GameObject& ball = Ball("Ball", {0, 20, 0});
  auto& rb = *ball.GetComponent<Rigidbody>();
  Step(25);  // 0.5 s of free fall: 1.2 m down, 4.9 m/s
  EXPECT_NEAR(ball.transform().GetPosition().y, 20.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(rb.velocity().y, -4.9f, 0.1f);

  rb.isKinematic = true;
  Step();
  const float held = ball.transform().GetPosition().y;
  Step(50);
  EXPECT_EQ(ball.transform().GetPosition().y, held);
  EXPECT_EQ(rb.velocity(), Vec3(0.0f));

  rb.isKinematic = false;
  Step(25);
  EXPECT_NEAR(ball.transform().GetPosition().y, held - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(PhysicsScene, WithoutGravityABodyKeepsItsHeightAndDrifts) {
  GameObject& ball = Ball("Ball", {0, 10, 0});
  auto& rb = *ball.GetComponent<Rigidbody>();
  rb.useGravity = false;
  rb.SetVelocity({1, 0, 0});
  Step(50);
  EXPECT_NEAR(ball.transform().GetPosition().y, 10.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().GetPosition().x, 1.0f, 0.02f);
  rb.useGravity = true;
  Step(50);
  EXPECT_LT(ball.transform().GetPosition().y, 6.0f);
}

TEST_F(PhysicsScene, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Ground();
  GameObject& ball = Ball("Ball", {0, 5, 0});
  auto& rb = *ball.GetComponent<Rigidbody>();
  rb.useGravity = false;
  rb.SetVelocity({2, 0, 0});
  Step(10);
  ball.transform().SetPosition({-30, 5, 7});
  Step(10);
  EXPECT_NEAR(ball.transform().GetPosition().x, -30.0f + 0.4f, 0.02f);
  EXPECT_NEAR(ball.transform().GetPosition().z, 7.0f, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-3f);

  // A static collider goes where its Transform goes: rays find it there at once.
  GameObject& wall = GameObject::Create("Wall");
  wall.AddComponent<BoxCollider>().size = {1, 4, 4};
  Step();
  wall.transform().SetPosition({10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsScene, AKinematicBodyMovedFromCodePushesADynamicOneAndTheMoveRequestJumpsIt) {
  Ground();
  GameObject& pusher = GameObject::Create("Pusher");
  pusher.transform().SetPosition({-2, 1, 0});
  pusher.AddComponent<BoxCollider>().size = {1, 2, 2};
  pusher.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({0, 0.5f, 0});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>().mass = 10;
  Step(10);
  for (int i = 0; i < 100; ++i) {
    pusher.transform().Translate({0.05f, 0, 0}, true);  // 2.5 m/s
    Step();
  }
  // The pusher went 5 m: the crate was shoved ahead of it.
  EXPECT_GT(crate.transform().GetPosition().x, 2.0f);

  // A jump far beyond the crate does not sweep it along.
  GameObject& crate2 = GameObject::Create("Crate2");
  crate2.transform().SetPosition({12, 0.5f, 0});
  crate2.AddComponent<BoxCollider>();
  crate2.AddComponent<Rigidbody>();
  Step(20);
  const automation::json request = {{"op", "move"}, {"path", "/Pusher"}, {"position", {20, 1, 0}}, {"rotation", {0, 90, 0}}};
  (*automation::Find("move"))(request);
  EXPECT_NEAR(pusher.transform().GetEulerAngles().y, 90.0f, 1e-3f);
  Step(20);
  EXPECT_NEAR(crate2.transform().GetPosition().x, 12.0f, 0.01f);
  EXPECT_NEAR(pusher.transform().GetPosition().x, 20.0f, 1e-4f);
}

TEST_F(PhysicsScene, ChildCollidersJoinTheirRigidBodyAsOneCompound) {
  Ground();
  // A dumbbell: two child spheres of radius 0.5 at x = ±2 under one body.
  GameObject& bell = GameObject::Create("Dumbbell");
  bell.tag = "Player";
  bell.transform().SetPosition({0, 3, 0});
  bell.AddComponent<Rigidbody>().mass = 4;
  auto& bellLog = bell.AddComponent<ContactLog>();
  ContactLog* sideLogs[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& side = GameObject::Create(i == 0 ? "Left" : "Right", &bell.transform());
    side.tag = "Car Collider";
    side.transform().SetLocalPosition({i == 0 ? -2.0f : 2.0f, 0, 0});
    side.AddComponent<SphereCollider>().radius = 0.5f;
    sideLogs[i] = &side.AddComponent<ContactLog>();
  }
  auto& groundLog = GameObject::Find("Ground")->AddComponent<ContactLog>();
  Step(150);
  // One body: it rests on both balls, level, and it is one body in the world.
  EXPECT_NEAR(bell.transform().GetPosition().y, 0.5f, 0.02f);
  EXPECT_NEAR(bell.transform().GetPosition().x, 0.0f, 0.01f);
  EXPECT_EQ(physics().BodyOf(*bell.transform().GetChild(0)->gameObject().GetComponent<SphereCollider>()),
            physics().BodyOf(*bell.GetComponent<Rigidbody>()));
  // The contact names the child collider that touched, and reaches the body's object too.
  EXPECT_EQ(groundLog.lines.size(), 1u);
  EXPECT_EQ(groundLog.lines[0].substr(0, 16), "collision_enter ");
  EXPECT_NE(groundLog.lines[0].find("Car Collider"), std::string::npos);
  EXPECT_EQ(bellLog.lines.size(), 1u);
  EXPECT_EQ(sideLogs[0]->lines.size() + sideLogs[1]->lines.size(), 1u);

  // Rays name the child they meet.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Right");
  EXPECT_EQ(hit.rigidbody, bell.GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({-2, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Left");
}

TEST_F(PhysicsScene, ATriggerChildOfAMovingBodyMeetsStaticGroundButNotItsOwnBody) {
  GameObject& terrain = FlatTerrain();
  (void)terrain;
  GameObject& car = GameObject::Create("Car");
  car.transform().SetPosition({0, 3, 0});
  car.AddComponent<BoxCollider>().size = {2, 1, 4};
  car.AddComponent<Rigidbody>().mass = 1000;
  GameObject& sensor = GameObject::Create("Sensor", &car.transform());
  auto& box = sensor.AddComponent<BoxCollider>();
  box.size = {2.2f, 2.0f, 4.2f};  // overlaps the car's own box, reaches below it
  box.isTrigger = true;
  auto& sensorLog = sensor.AddComponent<ContactLog>();
  auto& carLog = car.AddComponent<ContactLog>();
  Step(100);
  EXPECT_EQ(sensorLog.lines, (std::vector<std::string>{"trigger_enter Terrain terrain"}));
  // The body's object hears of its trigger's entry and of its own landing.
  EXPECT_EQ(carLog.Count("trigger_enter Terrain"), 1);
  EXPECT_EQ(carLog.Count("collision_enter Terrain"), 1);
  EXPECT_EQ(carLog.lines.size(), 2u);
}

TEST_F(PhysicsScene, FreezeRotationKeepsABodyUprightOnASlope) {
  GameObject& ramp = GameObject::Create("Ramp");
  ramp.transform().SetEulerAngles({0, 0, 30});
  ramp.AddComponent<BoxCollider>().size = {40, 1, 10};
  auto drop = [&](const std::string& name, float z, bool freeze) -> GameObject& {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition({0, 2.5f, z});
    o.AddComponent<CapsuleCollider>().direction = 2;  // a log lying across the slope rolls down it
    o.AddComponent<Rigidbody>().freezeRotation = freeze;
    return o;
  };
  GameObject& rolling = drop("Rolling", -2, false);
  GameObject& frozen = drop("Frozen", 2, true);
  Step(60);
  EXPECT_GT(glm::length(rolling.GetComponent<Rigidbody>()->angularVelocity()), 1.0f);
  EXPECT_EQ(frozen.GetComponent<Rigidbody>()->angularVelocity(), Vec3(0.0f));
  EXPECT_NEAR(glm::dot(frozen.transform().Up(), Vec3(0, 1, 0)), 1.0f, 1e-5f);
}

TEST_F(PhysicsScene, MeshCollidersFromPrimitivesAndTrianglesStopRays) {
  struct Case {
    ColliderPrimitive primitive;
    bool convex;
    float expectedTop;  // the shape's top at x = z = 0, for a size of (2, 3, 2)
  };
  const Case cases[] = {{ColliderPrimitive::Box, false, 1.5f},      {ColliderPrimitive::Box, true, 1.5f},
                        {ColliderPrimitive::Cylinder, false, 1.5f}, {ColliderPrimitive::Sphere, true, 1.0f},
                        {ColliderPrimitive::Capsule, true, 1.5f},   {ColliderPrimitive::Plane, false, 0.0f}};
  float x = 0;
  for (const Case& c : cases) {
    GameObject& o = GameObject::Create("Mesh");
    o.transform().SetPosition({x, 0, 0});
    auto& m = o.AddComponent<MeshCollider>();
    m.primitive = c.primitive;
    m.convex = c.convex;
    m.size = {2, 3, 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit)) << int(c.primitive);
    EXPECT_NEAR(hit.point.y, c.expectedTop, 0.02f) << int(c.primitive) << " convex " << c.convex;
    x += 10;
  }
  // A ramp of two triangles, rising 1 m over 2 m along +x.
  GameObject& ramp = GameObject::Create("Ramp");
  ramp.transform().SetPosition({100, 0, 0});
  ramp.AddComponent<MeshCollider>().SetMesh({{-1, 0, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({100.5f, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.75f, 1e-3f);
  EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(Vec3(-1, 2, 0))), 1.0f, 1e-3f);
}

TEST_F(PhysicsScene, AHiddenBodyLeavesTheWorldAndComesBackAtRest) {
  Ground();
  GameObject& ball = Ball("Ball", {0, 5, 0});
  Step(20);
  const int withBall = physics().bodyCount();
  ball.SetActive(false);
  Step();
  EXPECT_EQ(physics().bodyCount(), withBall - 1);
  EXPECT_FALSE(physics().BodyOf(*ball.GetComponent<Rigidbody>()));
  const float y = ball.transform().GetPosition().y;
  Step(20);
  EXPECT_EQ(ball.transform().GetPosition().y, y);
  ball.SetActive(true);
  EXPECT_EQ(ball.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));
  Step();
  EXPECT_EQ(physics().bodyCount(), withBall);
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.02f, 1e-3f);
}

}  // namespace

// Bodies are keyed once and keyed again only when told of a change: a field written through the
// registry (scene data, automation `set`), a field written from C++ and reported, or a collider
// moved relative to its rigid body. A ray straight down at x = 1.5 meets a box only once it is
// wider than 3 m.
TEST_F(PhysicsScene, AColliderIsRebuiltWhenItsFieldsAreWrittenOrItMovesUnderItsBody) {
  struct Case {
    const char* how;
    bool underBody;
    std::function<void(BoxCollider&)> widen;
  };
  const std::vector<Case> cases = {
      {"through the registry", false,
       [](BoxCollider& b) {
         std::string error;
         ASSERT_TRUE(testsupport::SetField(b, "size", json::array({4, 1, 1}), error)) << error;
       }},
      {"from C++, reported", false,
       [](BoxCollider& b) {
         b.size = {4, 1, 1};
         b.FieldsChanged();
       }},
      {"the centre through the registry, under a rigid body", true,
       [](BoxCollider& b) {
         std::string error;
         ASSERT_TRUE(testsupport::SetField(b, "center", json::array({1.5, 0, 0}), error)) << error;
       }},
      {"moved under its rigid body", true, [](BoxCollider& b) { b.transform().SetLocalPosition({1.5f, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    engine.NewScene(c.how);
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({0, 1, 0});
    if (c.underBody) {
      auto& rb = holder.AddComponent<Rigidbody>();
      rb.isKinematic = true;
    }
    GameObject& child = GameObject::Create("Box", &holder.transform());
    auto& box = child.AddComponent<BoxCollider>();
    box.size = {1, 1, 1};
    Step();
    const int bodies = physics().bodyCount();
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, 10.0f));
    c.widen(box);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_EQ(physics().bodyCount(), bodies) << "rebuilt in place, not added";
  }

  // The object's layer is a plain field written from anywhere: rays filter by the new one at once.
  SCOPED_TRACE("the layer");
  engine.NewScene("Layer");
  GameObject& box = GameObject::Create("Box");
  box.AddComponent<BoxCollider>();
  Step();
  const int notLayer5 = ~(1 << 5);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, notLayer5));
  box.layer = 5;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, notLayer5));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 5));

  // The same for a rigid body's own collider, after some steps with nothing changed.
  GameObject& moving = GameObject::Create("Moving");
  moving.transform().SetPosition({20, 0, 0});
  moving.AddComponent<Rigidbody>().isKinematic = true;
  moving.AddComponent<BoxCollider>();
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10.0f, notLayer5));
  moving.layer = 5;
  EXPECT_FALSE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10.0f, notLayer5));
  EXPECT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10.0f, 1 << 5));
}
