// Trigger and collision begin/end events, their order, removal during contact, and ray casts.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics_world/PhysicsTestScenes.h"

namespace {

using namespace physics_test;
// Contacts are checked through world.Events(), which holds the events of the latest Step call
// only, so loops copy them out before stepping again. An event names its two bodies with the lower
// id first, and the events of one step are sorted by those ids. Changes made between steps, such
// as a teleport or a removal, are reported by the next step that really advances time. The
// ray-cast tests need no steps: they query bodies as soon as they are created.
constexpr float dt = PhysicsWorld::kFixedStep;

// The type is left at its default, so the trigger is static.
BodyDef TriggerBox(const Vec3& position, const Vec3& half) {
  BodyDef d;
  d.shape = ShapeDef::Box(half);
  d.position = position;
  d.isTrigger = true;
  return d;
}

// With no gravity the sphere keeps a straight path at constant speed, so the times at which it
// meets a surface can be calculated.
BodyDef FlyingSphere(const Vec3& position, const Vec3& velocity) {
  BodyDef d = DynamicBody(ShapeDef::Sphere(0.25f), position);
  d.gravity = false;
  d.linearVelocity = velocity;
  return d;
}

TEST(PhysicsContacts, SpherePassingThroughATriggerEntersOnceAndExitsOnce) {
  PhysicsWorld world;
  BodyId trigger = world.CreateBody(TriggerBox({0, 1, 0}, Vec3(1.0f)));
  BodyId sphere = world.CreateBody(FlyingSphere({-5, 1, 0}, {5, 0, 0}));

  std::vector<StepEvent> events;
  // 100 steps at 5 m/s cover 10 m, from x = -5 to x = 5, well beyond the far side of the trigger.
  for (int i = 1; i <= 100; ++i) {
    world.Step(dt);
    // The step number is kept with each event, because the times are checked after the loop.
    for (const ContactEvent& e : world.Events()) events.push_back({i, e});
    // A step of zero runs nothing: no event is repeated and nothing moves.
    Vec3 before = world.GetPose(sphere).position;
    world.Step(0.0f);
    ASSERT_TRUE(world.Events().empty()) << "after step " << i;
    ASSERT_EQ(world.GetPose(sphere).position, before);
  }

  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event.type, ContactEventType::TriggerEnter);
  EXPECT_EQ(events[1].event.type, ContactEventType::TriggerExit);
  for (const StepEvent& e : events) {
    EXPECT_EQ(e.event.a, trigger);
    EXPECT_EQ(e.event.b, sphere);
    EXPECT_TRUE(e.event.aIsTrigger);
    EXPECT_FALSE(e.event.bIsTrigger);
  }
  // The surfaces meet after 3.75 m at 5 m/s and part after 6.25 m.
  EXPECT_NEAR(events[0].step * dt, 0.75f, 0.05f);
  EXPECT_NEAR(events[1].step * dt, 1.25f, 0.05f);
  EXPECT_EQ(world.GetLinearVelocity(sphere), Vec3(5, 0, 0)) << "a trigger does not push";
}

TEST(PhysicsContacts, CollisionEndsWhenTheBodyIsLiftedAwayAndBeginsAgainOnLanding) {
  PhysicsWorld world;
  BodyId ground = world.CreateBody(Ground());
  // The box starts exactly on the surface, so the contact begins without a fall.
  BodyId box = world.CreateBody(DynamicBox({0, 0.5f, 0}));
  auto settle = StepFor(world, 10);
  ASSERT_EQ(Count(settle, ContactEventType::CollisionEnter), 1);

  world.SetPose(box, {0, 3, 0}, glm::identity<Quat>());
  // The teleport itself reports nothing. The step after it finds the pair apart and ends it.
  world.Step(dt);
  ASSERT_EQ(world.Events().size(), 1u);
  EXPECT_EQ(world.Events()[0].type, ContactEventType::CollisionExit);
  EXPECT_EQ(world.Events()[0].a, ground);
  EXPECT_EQ(world.Events()[0].b, box);

  // The underside falls 2.5 m, which takes 0.71 s or about 36 steps, so 60 steps include the
  // landing.
  auto fall = StepFor(world, 60);
  EXPECT_EQ(Count(fall, ContactEventType::CollisionEnter), 1);
  EXPECT_EQ(Count(fall, ContactEventType::CollisionExit), 0);
}

TEST(PhysicsContacts, EventsOfOneStepAreSortedByBodyIdsWhateverTheCreationOrder) {
  PhysicsWorld world;
  // Freed slots are handed out last-freed first, so later spheres get lower indices.
  std::vector<BodyId> placeholders;
  // There are as many placeholders as bodies created below, eight, so each of those takes over a
  // freed slot.
  for (int i = 0; i < 8; ++i) placeholders.push_back(world.CreateBody(DynamicBox({0, 100.0f + 3 * i, 0})));
  for (BodyId id : placeholders) world.DestroyBody(id);

  BodyId ground = world.CreateBody(Ground());
  // The trigger covers heights 1 to 3, clear of the ground, and reaches 10 m to each side. The
  // spheres start inside it 2 m apart, so they touch only the trigger, and the box at 15, 15 is
  // outside.
  world.CreateBody(TriggerBox({0, 2, 0}, {10, 1, 10}));
  std::vector<BodyId> spheres;
  for (int i = 0; i < 5; ++i) {
    BodyDef d = DynamicBody(ShapeDef::Sphere(0.25f), {float(i) * 2 - 4, 2, 0});
    spheres.push_back(world.CreateBody(d));
  }
  // Confirms that ids really run against creation order. Without this, events in creation order
  // could pass the sorting check by chance.
  ASSERT_LT(spheres.back(), spheres.front());
  BodyId boxOnGround = world.CreateBody(DynamicBox({15, 0.5f, 15}));

  world.Step(dt);
  const auto& events = world.Events();
  ASSERT_EQ(events.size(), 6u) << "five trigger entries and one landing";
  EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  }));
  for (const ContactEvent& e : events) EXPECT_LT(e.a, e.b);
  auto landing = std::find_if(events.begin(), events.end(), [](const ContactEvent& e) {
    return e.type == ContactEventType::CollisionEnter;
  });
  ASSERT_NE(landing, events.end());
  // With reversed slots the ground has a higher id than the box, so the expected first body is
  // computed rather than assumed to be the ground.
  EXPECT_EQ(std::min(landing->a, landing->b), std::min(ground, boxOnGround));
}

TEST(PhysicsContacts, RemovingBodiesEndsTheirPairsWithStaleIds) {
  PhysicsWorld world;
  BodyId ground = world.CreateBody(Ground());
  BodyId box = world.CreateBody(DynamicBox({0, 0.5f, 0}));
  BodyId trigger = world.CreateBody(TriggerBox({10, 1, 0}, Vec3(1.0f)));
  BodyId sphere = world.CreateBody(FlyingSphere({10, 1, 0}, {0, 0, 0}));
  auto begin = StepFor(world, 5);
  ASSERT_EQ(Count(begin, ContactEventType::CollisionEnter), 1);
  ASSERT_EQ(Count(begin, ContactEventType::TriggerEnter), 1);

  // Both bodies are removed while in contact, one from a collision and one from a trigger pair, so
  // each pair still owes an exit.
  world.DestroyBody(box);
  world.DestroyBody(trigger);
  world.Step(0.0f);
  EXPECT_TRUE(world.Events().empty()) << "nothing is reported until a step runs";
  world.Step(dt);

  const auto& events = world.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, ContactEventType::CollisionExit);
  EXPECT_EQ(events[0].a, ground);
  // The event carries the id the box had, which is already invalid. A receiver can compare it with
  // ids it has stored, but can't look the body up.
  EXPECT_EQ(events[0].b, box);
  EXPECT_EQ(events[1].type, ContactEventType::TriggerExit);
  EXPECT_EQ(events[1].a, trigger);
  EXPECT_EQ(events[1].b, sphere);
  EXPECT_TRUE(events[1].aIsTrigger) << "a removed trigger is still reported as one";
  EXPECT_FALSE(world.IsValid(events[0].b));
  EXPECT_FALSE(world.IsValid(events[1].a));

  // Each ended pair is reported once and then forgotten.
  world.Step(dt);
  EXPECT_TRUE(world.Events().empty());
}

TEST(PhysicsContacts, KinematicBodyEntersAStaticTriggerButNotTheStaticGround) {
  PhysicsWorld world;
  world.CreateBody(Ground());
  BodyId trigger = world.CreateBody(TriggerBox({3, 1, 0}, Vec3(1.0f)));
  BodyDef k;
  k.type = BodyType::Kinematic;
  k.shape = ShapeDef::Box(Vec3(0.5f));
  k.position = {0, 0.5f, 0};
  BodyId mover = world.CreateBody(k);

  std::vector<StepEvent> events;
  // The mover's front face meets the trigger's near side at x = 2 when its centre is at 1.5,
  // around step 15. It stops at x = 4, still partly inside, so no exit is expected.
  for (int i = 1; i <= 40; ++i) {
    world.MoveKinematic(mover, {0.1f * float(i), 0.5f, 0}, glm::identity<Quat>());
    world.Step(dt);
    for (const ContactEvent& e : world.Events()) events.push_back({i, e});
  }
  // The mover touches the ground all the way, so a second event would mean that a kinematic and a
  // static body had been paired.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event.type, ContactEventType::TriggerEnter);
  EXPECT_EQ(events[0].event.a, trigger);
  EXPECT_EQ(events[0].event.b, mover);
}

// A trigger riding inside a chassis of its own group reports nothing and does not stop it meeting
// other bodies; the same trigger in no group, or in another one, does report the chassis.
TEST(PhysicsContacts, BodiesOfOneGroupNeverPair) {
  struct Case {
    int chassisGroup, triggerGroup;
    bool paired;
  };
  // Group 0 means no group: in 0/0 the numbers are equal, yet the bodies still pair. Only a shared
  // group other than zero separates them.
  for (const Case& c : {Case{7, 7, false}, Case{0, 0, true}, Case{7, 8, true}, Case{0, 7, true}}) {
    SCOPED_TRACE(testing::Message() << "groups " << c.chassisGroup << "/" << c.triggerGroup);
    PhysicsWorld world;
    BodyId ground = world.CreateBody(Ground());
    BodyDef chassis = DynamicBox({0, 0.5f, 0});
    chassis.group = c.chassisGroup;
    BodyId truck = world.CreateBody(chassis);
    // Half extents of 0.6 enclose the chassis and reach 0.1 m below the ground's surface, so the
    // trigger overlaps both at once.
    BodyDef box = TriggerBox({0, 0.5f, 0}, Vec3(0.6f));
    // A static trigger would not be paired with the static ground, and that pair is expected
    // below. Gravity is switched off because a trigger is not held up by what it touches.
    box.type = BodyType::Dynamic;
    box.gravity = false;
    box.group = c.triggerGroup;
    BodyId rider = world.CreateBody(box);

    auto events = StepFor(world, 10);
    // Matches the two bodies in either order, so the checks do not depend on which has the lower
    // id.
    auto has = [&](BodyId a, BodyId b, ContactEventType type) {
      return std::any_of(events.begin(), events.end(), [&](const StepEvent& e) {
        return e.event.type == type && ((e.event.a == a && e.event.b == b) || (e.event.a == b && e.event.b == a));
      });
    };
    EXPECT_EQ(has(truck, rider, ContactEventType::TriggerEnter), c.paired);
    EXPECT_TRUE(has(ground, truck, ContactEventType::CollisionEnter)) << "the group keeps out only its own bodies";
    EXPECT_TRUE(has(ground, rider, ContactEventType::TriggerEnter));
  }
}

class RayCasts : public ::testing::Test {
 protected:
  void SetUp() override {
    ground = world.CreateBody(Ground());
    BodyDef low = DynamicBox({0, 1, 0});
    low.layer = 1;
    low.gravity = false;
    lowBox = world.CreateBody(low);
    BodyDef high = DynamicBox({0, 3, 0});
    high.layer = 2;
    high.gravity = false;
    highBox = world.CreateBody(high);
    BodyDef t;
    t.shape = ShapeDef::Box(Vec3(0.5f));
    t.position = {0, 6, 0};
    t.isTrigger = true;
    trigger = world.CreateBody(t);
  }
  PhysicsWorld world;
  BodyId ground, lowBox, highBox, trigger;
};

TEST_F(RayCasts, ClosestHitHonoursMaskTriggersAndIgnore) {
  struct Case {
    const char* name;
    RayFilter filter;
    // Points at a member of the fixture, which SetUp has already filled in when the cases are
    // built.
    const BodyId* expected;
    float distance;
  };
  RayFilter noHigh;
  noHigh.mask = ~(1u << 2);
  RayFilter groundOnly;
  groundOnly.mask = 1u << 0;
  RayFilter triggers;
  triggers.hitTriggers = true;
  RayFilter ignoreHigh;
  ignoreHigh.ignore = highBox;
  for (const Case& c :
       {Case{"default skips triggers", {}, &highBox, 6.5f}, Case{"mask drops layer 2", noHigh, &lowBox, 8.5f},
        Case{"ground layer only", groundOnly, &ground, 10.0f},
        Case{"triggers on request", triggers, &trigger, 3.5f},
        Case{"ignored body", ignoreHigh, &lowBox, 8.5f}}) {
    // The direction has length 2 on purpose. Distances must still come out in metres, so the ray's
    // length may not scale them.
    auto hit = world.RayCast({0, 10, 0}, {0, -2, 0}, 20, c.filter);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->body, *c.expected) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit->point.y, 10 - c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f) << c.name;
  }
}

TEST_F(RayCasts, MissesReturnNothing) {
  EXPECT_FALSE(world.RayCast({0, 10, 0}, {0, 1, 0}, 100));
  EXPECT_FALSE(world.RayCast({0, 10, 0}, {0, -1, 0}, 3));
  // A zero vector gives no direction, and the result is a miss rather than an error.
  EXPECT_FALSE(world.RayCast({0, 10, 0}, {0, 0, 0}, 100));
  EXPECT_TRUE(world.RayCastAll({0, 10, 0}, {0, 1, 0}, 100).empty());
}

TEST_F(RayCasts, AllHitsComeNearestFirstOncePerBody) {
  RayFilter all;
  all.hitTriggers = true;
  auto hits = world.RayCastAll({0, 10, 0}, {0, -1, 0}, 20, all);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].body, trigger);
  EXPECT_EQ(hits[1].body, highBox);
  EXPECT_EQ(hits[2].body, lowBox);
  EXPECT_EQ(hits[3].body, ground);
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);

  RayFilter noLow;
  noLow.mask = ~(1u << 1);
  // This filter leaves triggers off, so of the four bodies only the high box and the ground
  // remain.
  auto masked = world.RayCastAll({0, 10, 0}, {0, -1, 0}, 20, noLow);
  ASSERT_EQ(masked.size(), 2u);
  EXPECT_EQ(masked[0].body, highBox);
  EXPECT_EQ(masked[1].body, ground);
}

TEST(PhysicsRays, NormalsAreInWorldSpaceOnRotatedMeshesAndSpheres) {
  PhysicsWorld world;
  BodyDef ramp;
  ramp.shape = ShapeDef::TriangleMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  ramp.rotation = glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1));
  BodyId rampId = world.CreateBody(ramp);
  BodyDef ball;
  ball.shape = ShapeDef::Sphere(1.0f);
  ball.position = {20, 0, 0};
  world.CreateBody(ball);

  auto onRamp = world.RayCast({1, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(onRamp);
  EXPECT_EQ(onRamp->body, rampId);
  Vec3 expected = ramp.rotation * Vec3(0, 1, 0);
  // Both vectors have length 1, so a dot product of 1 means the same direction. A normal left in
  // the mesh's own space would give cos 30° = 0.87.
  EXPECT_NEAR(glm::dot(onRamp->normal, expected), 1.0f, 1e-4f);
  // The ramp passes through the origin, so at x = 1 its height is tan 30° = 0.577.
  EXPECT_NEAR(onRamp->point.y, std::tan(glm::radians(30.0f)) * 1.0f, 1e-3f);

  // The ray starts beyond the ramp, which ends at x = 5 * cos 30° = 4.3, and meets the ball at 20
  // - 1 = 19, 9 m away. The normal points back toward the ray's start.
  auto onBall = world.RayCast({10, 0, 0}, {1, 0, 0}, 20);
  ASSERT_TRUE(onBall);
  EXPECT_NEAR(onBall->normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(onBall->distance, 9.0f, 1e-3f);
}

}  // namespace
