// Bodies: falling and resting, gravity, kinematic motion, type switches, teleports, shapes,
// centre of mass, rotation freeze, layers and stale ids.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/engine/physics_world/PhysicsTestScenes.h"

namespace {

using namespace physics_test;
// Bodies are built from BodyDef values, advanced in fixed steps and compared with figures worked
// out from free-fall formulas or plain distances. StepFor runs a number of steps and returns the
// contact events it saw, each with the number of its step, so a test can check both what happened
// and when. A fresh PhysicsWorld for each test or case keeps ids, sleeping state and contacts from
// carrying over. Calls that change a body between steps matter by their order: some show at once
// in the getters, others only after the next Step.
constexpr float dt = PhysicsWorld::kFixedStep;

TEST(PhysicsBodies, FallingBoxLandsOnTheGroundOnceAndRests) {
  PhysicsWorld world;
  BodyId ground = world.CreateBody(Ground());
  BodyId box = world.CreateBody(DynamicBox({0, 5, 0}));

  // At 0.02 s a step this is 3 s: about 1 s of falling, and the rest for the box to settle.
  auto events = StepFor(world, 150);

  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(world.GetLinearVelocity(box)), 0.05f);
  // This has to be an assertion, because events.front() below needs at least one event. One enter
  // and no exit also show that the bounce never broke the contact.
  ASSERT_EQ(Count(events, ContactEventType::CollisionEnter), 1);
  EXPECT_EQ(Count(events, ContactEventType::CollisionExit), 0);
  const StepEvent& land = events.front();
  // The ground was created first and has the lower id, so it is reported as a.
  EXPECT_EQ(land.event.a, ground);
  EXPECT_EQ(land.event.b, box);
  // 4.5 m of free fall takes 0.96 s, and the impact speed is the speed before the bounce.
  EXPECT_NEAR(land.step * dt, 0.96f, 0.06f);
  // The speed after 4.5 m of fall is sqrt(2 * 9.81 * 4.5) = 9.4 m/s.
  EXPECT_NEAR(glm::length(land.event.relativeVelocity), 9.4f, 0.6f);
  // Between the surfaces: the box may sink up to one step of travel into the ground.
  EXPECT_LT(std::fabs(land.event.point.y), 0.1f);
}

// A body made static stops: what lands on it meets it at rest, not at the speed it had.
TEST(PhysicsBodies, ABodyTurnedStaticMeetsWhatLandsOnItAtRest) {
  PhysicsWorld world;
  BodyDef slab = DynamicBox({0, 0, 0}, {2, 0.25f, 2});
  // Without gravity the slab only slides sideways: 30 steps at 6 m/s take it 3.6 m along x before
  // it is made static.
  slab.gravity = false;
  slab.linearVelocity = {6, 0, 0};
  BodyId platform = world.CreateBody(slab);
  StepFor(world, 30);
  world.SetType(platform, BodyType::Static);
  // The top is read after the slide, so the box is dropped over the place where the slab stopped.
  // The box's centre starts 1.7 m above it and its half height is 0.5 m, which leaves 1.2 m to
  // fall.
  const Vec3 top = world.GetPose(platform).position + Vec3(0, 0.25f, 0);
  BodyId box = world.CreateBody(DynamicBox(top + Vec3(0, 1.7f, 0)));  // 1.2 m of free fall

  auto events = StepFor(world, 60);
  ASSERT_GE(Count(events, ContactEventType::CollisionEnter), 1);
  const ContactEvent& land = events.front().event;
  ASSERT_TRUE((land.a == platform && land.b == box) || (land.a == box && land.b == platform));
  // 1.2 m of fall: 4.85 m/s straight down, nothing sideways.
  EXPECT_NEAR(glm::length(land.relativeVelocity), 4.85f, 0.4f);
  // A velocity left over from the slide would show up here as about 6 m/s along x.
  EXPECT_NEAR(land.relativeVelocity.x, 0.0f, 0.05f);
  EXPECT_EQ(world.GetLinearVelocity(platform), Vec3(0.0f));
}

TEST(PhysicsBodies, WithoutGravityABodyFloatsUntilGravityIsSwitchedOn) {
  PhysicsWorld world;
  BodyDef def = DynamicBox({0, 5, 0});
  def.gravity = false;
  def.linearVelocity = {1, 0, 0};
  BodyId box = world.CreateBody(def);

  StepFor(world, 50);
  // The height is compared without a tolerance of its own, as nothing may act along y, while x is
  // a sum of 50 small moves of 0.02 m.
  EXPECT_FLOAT_EQ(world.GetPose(box).position.y, 5.0f);
  EXPECT_NEAR(world.GetPose(box).position.x, 1.0f, 1e-4f);
  EXPECT_FALSE(world.IsGravityEnabled(box));

  world.SetGravityEnabled(box, true);
  // Adding up the fall in steps can differ from the exact formula by about 9.81 * 0.5 * 0.02 / 2 =
  // 0.05 m, which the tolerance of 0.08 covers.
  StepFor(world, 25);
  // Half a second of free fall: 1.2 m.
  EXPECT_NEAR(world.GetPose(box).position.y, 5.0f - 0.5f * 9.81f * 0.25f, 0.08f);
}

TEST(PhysicsBodies, ChangingWorldGravityReachesSleepingBodies) {
  PhysicsWorld world;
  world.CreateBody(Ground());
  BodyId box = world.CreateBody(DynamicBox({0, 0.5f, 0}));
  StepFor(world, 200);
  // The rest of the test means something only if the box is asleep at this point.
  ASSERT_FALSE(world.IsAwake(box));

  // A box that slept on would stay at 0.5. Awake, it rises 1.2 m in half a second and reaches
  // about 1.7, above the limit of 1.5.
  world.SetGravity({0, 9.81f, 0});
  StepFor(world, 25);
  EXPECT_GT(world.GetPose(box).position.y, 1.5f);
}

TEST(PhysicsBodies, KinematicBodyFollowsItsMovesAndPushesADynamicBox) {
  PhysicsWorld world;
  world.CreateBody(Ground());
  BodyId box = world.CreateBody(DynamicBox({0, 0.5f, 0}));
  BodyDef kdef;
  kdef.type = BodyType::Kinematic;
  kdef.shape = ShapeDef::Box(Vec3(0.5f));
  kdef.position = {-3, 0.5f, 0};
  BodyId pusher = world.CreateBody(kdef);

  for (int k = 1; k <= 150; ++k) {
    // The target is worked out from k rather than added up, and the pose must match it exactly.
    // Each move is 0.05 m in 0.02 s, which gives the 2.5 m/s expected after the loop.
    Vec3 target(-3.0f + 0.05f * float(k), 0.5f, 0.0f);
    // The move is requested before each step, and the step carries it out and derives the body's
    // velocity from it.
    world.MoveKinematic(pusher, target, glm::identity<Quat>());
    world.Step(dt);
    // Not simulated: no gravity, no push back, exactly where it was sent.
    ASSERT_EQ(world.GetPose(pusher).position, target) << "step " << k;
  }
  EXPECT_NEAR(world.GetLinearVelocity(pusher).x, 2.5f, 1e-3f);
  float pusherX = world.GetPose(pusher).position.x;
  float boxX = world.GetPose(box).position.x;
  EXPECT_GT(boxX, 4.0f);
  // The half widths add up to 1 m, so 0.9 allows a little overlap. The pusher ends at -3 + 7.5 =
  // 4.5 and the box near 5.5.
  EXPECT_GT(boxX, pusherX + 0.9f) << "the box must stay ahead of the pusher, not pass through it";
}

TEST(PhysicsBodies, SwitchingKinematicAndDynamicAtRunTime) {
  PhysicsWorld world;
  world.CreateBody(Ground());
  BodyDef def = DynamicBox({0, 3, 0});
  def.type = BodyType::Kinematic;
  BodyId floating = world.CreateBody(def);
  // Resting exactly on the ground while kinematic: the pair with the static ground only
  // exists once it turns dynamic, so it must not fall through then.
  def.position = {5, 0.5f, 0};
  BodyId onGround = world.CreateBody(def);

  StepFor(world, 20);
  // Gravity is on in the definition, but a kinematic body does not respond to it.
  EXPECT_FLOAT_EQ(world.GetPose(floating).position.y, 3.0f);

  world.SetType(floating, BodyType::Dynamic);
  world.SetType(onGround, BodyType::Dynamic);
  EXPECT_EQ(world.GetType(floating), BodyType::Dynamic);
  StepFor(world, 20);
  float fallen = world.GetPose(floating).position.y;
  // 20 steps are 0.4 s, so t squared is 0.16 and the free fall 0.78 m. The factor 0.9 asks for at
  // least nine tenths of that.
  EXPECT_LT(fallen, 3.0f - 0.5f * 9.81f * 0.16f * 0.9f);

  world.SetType(floating, BodyType::Kinematic);
  // The falling speed is dropped by the switch itself, before another step runs. Otherwise the
  // body could drift on as a kinematic one.
  EXPECT_EQ(world.GetLinearVelocity(floating), Vec3(0.0f));
  StepFor(world, 20);
  EXPECT_FLOAT_EQ(world.GetPose(floating).position.y, fallen);

  StepFor(world, 100);
  // By now this body has been dynamic for 20 + 20 + 100 = 140 steps, long enough to sink or fall
  // through if the contact had been missed.
  EXPECT_NEAR(world.GetPose(onGround).position.y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, TeleportKeepsVelocityButDerivesNoneFromTheJump) {
  PhysicsWorld world;
  BodyDef def = DynamicBox({0, 0, 0});
  def.gravity = false;
  def.linearVelocity = {1, 0, 0};
  BodyId moving = world.CreateBody(def);
  BodyDef kdef;
  kdef.type = BodyType::Kinematic;
  kdef.shape = ShapeDef::Sphere(0.5f);
  BodyId teleported = world.CreateBody(kdef);
  kdef.position = {0, 0, 20};
  BodyId moved = world.CreateBody(kdef);

  StepFor(world, 5);
  world.SetPose(moving, {10, 5, 0}, glm::identity<Quat>());
  // SetPose is visible at once, without a step.
  EXPECT_EQ(world.GetPose(moving).position, Vec3(10, 5, 0));
  // Two ways to displace a kinematic body are compared: SetPose must leave its velocity at zero,
  // while MoveKinematic turns the distance into a velocity over the next step.
  world.SetPose(teleported, {100, 0, 0}, glm::identity<Quat>());
  world.MoveKinematic(moved, {1, 0, 20}, glm::identity<Quat>());
  world.Step(dt);

  EXPECT_NEAR(world.GetPose(moving).position.x, 10.0f + 1.0f * dt, 1e-4f);
  EXPECT_FLOAT_EQ(world.GetPose(moving).position.y, 5.0f);
  EXPECT_EQ(world.GetPose(teleported).position, Vec3(100, 0, 0));
  EXPECT_EQ(world.GetLinearVelocity(teleported), Vec3(0.0f));
  // One metre in one step of 0.02 s is 50 m/s.
  EXPECT_NEAR(world.GetLinearVelocity(moved).x, 1.0f / dt, 1e-2f);
}

// A shape with the rotation it is dropped in. The rest height depends on both: it is the distance
// from the origin down to the lowest point, such as 0.3 for a box with a half height of 0.3.
struct ShapeCase {
  const char* name;
  ShapeDef shape;
  Quat rotation;
  float restHeight;  // height of the body origin once it rests on flat ground at y = 0
};

// Each ground must have its surface at y = 0, because the rest heights are measured from there.
struct GroundCase {
  const char* name;
  BodyDef def;
};

// The index order sets the side a triangle faces. Here both triangles wind so that their normals
// point up, toward the falling bodies.
BodyDef MeshGround() {
  BodyDef d;
  d.shape =
      ShapeDef::TriangleMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2});
  return d;
}

// 11 samples a side make 10 cells of 10 m, so the field spans 100 m. It starts at its first sample
// rather than its middle, hence the shift by -50 that centres it. The 121 heights are columns
// times rows.
BodyDef FlatHeightField() {
  HeightFieldData h;
  h.columns = 11;
  h.rows = 11;
  h.heights.assign(121, 0.0f);
  h.scale = {10, 1, 10};
  BodyDef d;
  d.shape = ShapeDef::HeightField(h);
  d.position = {-50, 0, -50};
  return d;
}

std::vector<ShapeCase> ShapeCases() {
  // A quarter turn about z lays the capsule's long axis along x, so it rests on its radius.
  Quat lying = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
  std::vector<Vec3> cube;
  // The three low bits of i choose the sign on x, y and z, which gives all eight corners: i = 5 is
  // (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i)
    cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  // The two boxes meet at x = 0 and form one slab 2 m wide, whose half height of 0.25 is the rest
  // height.
  ShapeDef pair =
      ShapeDef::Compound({{ShapeDef::Box({0.5f, 0.25f, 0.5f}), {-0.5f, 0, 0}, glm::identity<Quat>()},
                          {ShapeDef::Box({0.5f, 0.25f, 0.5f}), {0.5f, 0, 0}, glm::identity<Quat>()}});
  return {
      {"box", ShapeDef::Box({0.5f, 0.3f, 0.5f}), glm::identity<Quat>(), 0.3f},
      {"sphere", ShapeDef::Sphere(0.4f), glm::identity<Quat>(), 0.4f},
      {"capsule_lying", ShapeDef::Capsule(0.3f, 2.0f), lying, 0.3f},
      {"hull_cube", ShapeDef::ConvexHull(cube), glm::identity<Quat>(), 0.5f},
      {"compound", pair, glm::identity<Quat>(), 0.25f},
  };
}

// Google Test finds these overloads by argument type and uses them to print a parameter by name
// instead of as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class ShapeOnGround : public ::testing::TestWithParam<std::tuple<ShapeCase, GroundCase>> {};

// Each shape is dropped on each ground, which makes 5 * 3 = 15 tests that share the same
// expectations.
TEST_P(ShapeOnGround, RestsOnTheSurface) {
  const auto& [shape, ground] = GetParam();
  PhysicsWorld world;
  ASSERT_TRUE(world.CreateBody(ground.def));
  // Inside one grid cell and clear of the triangles' shared edges, where a ball may be nudged.
  BodyDef def = DynamicBody(shape.shape, {3.3f, 2, 6.1f});
  def.rotation = shape.rotation;
  BodyId body = world.CreateBody(def);
  ASSERT_TRUE(body);

  auto events = StepFor(world, 200);

  EXPECT_NEAR(world.GetPose(body).position.y, shape.restHeight, 0.03f);
  // Round shapes may still roll (there is no rolling resistance), but nothing bounces or sinks.
  EXPECT_LT(std::fabs(world.GetLinearVelocity(body).y), 0.05f);
  // Contacts are counted by pair of bodies: several triangles or compound parts touching still
  // give a single enter.
  EXPECT_EQ(Count(events, ContactEventType::CollisionEnter), 1);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, ShapeOnGround,
                         ::testing::Combine(::testing::ValuesIn(ShapeCases()),
                                            ::testing::Values(GroundCase{"box", Ground()},
                                                              GroundCase{"mesh", MeshGround()},
                                                              GroundCase{"heightfield", FlatHeightField()})),
                         [](const auto& info) {
                           // Test names have to be unique and made of letters, digits and
                           // underscores, as in capsule_lying_on_mesh.
                           return std::string(std::get<0>(info.param).name) + "_on_" +
                                  std::get<1>(info.param).name;
                         });

// Column and row counts, slopes and horizontal scales all differ between the two axes, so swapping
// x and z anywhere would give wrong heights. The heights form a plane, so the way a cell is split
// into triangles does not affect the result between samples.
TEST(PhysicsBodies, HeightFieldStartsAtTheBodyOriginWithColumnsAlongXAndRowsAlongZ) {
  HeightFieldData h;
  h.columns = 8;
  h.rows = 6;
  // Heights are stored row by row, with the column changing fastest.
  for (int r = 0; r < h.rows; ++r)
    for (int c = 0; c < h.columns; ++c) h.heights.push_back(0.5f * float(c) + 0.25f * float(r));
  h.scale = {2, 2, 3};
  BodyDef def;
  def.shape = ShapeDef::HeightField(h);
  def.position = {10, 1, 20};
  PhysicsWorld world;
  BodyId field = world.CreateBody(def);

  struct Probe {
    float column, row;
  };
  for (Probe p : {Probe{0, 0}, Probe{3.5f, 2}, Probe{6.5f, 4.5f}, Probe{1, 4.5f}}) {
    Vec3 top(10 + 2 * p.column, 50, 20 + 3 * p.row);
    auto hit = world.RayCast(top, {0, -1, 0}, 100);
    ASSERT_TRUE(hit) << p.column << "," << p.row;
    EXPECT_EQ(hit->body, field);
    // For column 3.5 and row 2 the ray falls at x = 17, z = 26. The sample height is 1.75 + 0.5 =
    // 2.25, scaled by 2 and raised by the body's 1 to 5.5.
    EXPECT_NEAR(hit->point.y, 1 + 2 * (0.5f * p.column + 0.25f * p.row), 1e-3f) << p.column << "," << p.row;
  }
  EXPECT_FALSE(world.RayCast({9, 50, 25}, {0, -1, 0}, 100)) << "nothing west of the first column";
}

TEST(PhysicsBodies, LowCentreOfMassRightsATiltedPostThatOtherwiseFalls) {
  // Both runs use the same post, tilt and ground, so a difference in the final tilt can come only
  // from the centre of mass.
  auto finalTilt = [](Vec3 centerOfMass) {
    PhysicsWorld world;
    world.CreateBody(Ground());
    Quat tilt = glm::angleAxis(glm::radians(25.0f), Vec3(0, 0, 1));
    // A 0.5 x 2 x 0.5 post standing on one bottom edge.
    Vec3 edge = tilt * Vec3(0.25f, -1.0f, 0.0f);
    BodyDef def = DynamicBox(Vec3(0, 0.005f, 0) - edge, {0.25f, 1.0f, 0.25f});
    def.rotation = tilt;
    def.centerOfMass = centerOfMass;
    BodyId post = world.CreateBody(def);
    // Moving the centre of mass must not move the reported position.
    EXPECT_EQ(world.GetPose(post).position, def.position) << "the pose is the body origin";
    StepFor(world, 250);
    return TiltDegrees(world.GetPose(post).rotation);
  };
  EXPECT_LT(finalTilt({0, -0.9f, 0}), 3.0f);
  EXPECT_GT(finalTilt({0, 0, 0}), 60.0f);
}

TEST(PhysicsBodies, FrozenRotationKeepsABoxOnItsEdge) {
  PhysicsWorld world;
  world.CreateBody(Ground());
  Quat tilt = glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1));
  BodyDef def = DynamicBox({0, 2, 0});
  def.rotation = tilt;
  def.freezeRotation = kFreezeAll;
  BodyId frozen = world.CreateBody(def);
  def.position = {5, 2, 0};
  // The control body differs only in its place and its freedom to turn. Tilted less than 45°, it
  // drops back onto its own bottom face.
  def.freezeRotation = kFreezeNone;
  BodyId free = world.CreateBody(def);
  def.position = {-5, 5, 0};
  def.freezeRotation = kFreezeY;
  def.gravity = false;
  BodyId spinner = world.CreateBody(def);
  // The spin of 5 about the frozen y axis must be discarded while the spin about x goes on. It
  // floats clear of the ground, so no contact can cause the change.
  world.SetAngularVelocity(spinner, {3, 5, 0});

  StepFor(world, 150);
  EXPECT_NEAR(TiltDegrees(world.GetPose(frozen).rotation), 30.0f, 0.01f);
  EXPECT_EQ(world.GetAngularVelocity(frozen), Vec3(0.0f));
  EXPECT_LT(TiltDegrees(world.GetPose(free).rotation), 1.0f);
  EXPECT_EQ(world.GetAngularVelocity(spinner).y, 0.0f);
  EXPECT_GT(std::fabs(world.GetAngularVelocity(spinner).x), 1.0f);
}

TEST(PhysicsBodies, LayersAndMasksMustAgreeBothWaysToCollide) {
  // The layer is a bit number, while a mask is a set of such bits: ~(1u << 3) accepts everything
  // except layer 3.
  struct Case {
    const char* name;
    uint32_t layer;
    uint32_t mask;
    uint32_t groundMask;
    bool lands;
  };
  // In the second and third cases just one side refuses, which is enough to prevent the contact.
  // The last case shows that a mask without layer 3 does not affect layer 4.
  for (Case c :
       {Case{"default", 0, ~0u, ~0u, true}, Case{"ground ignores layer 3", 3, ~0u, ~(1u << 3), false},
        Case{"box ignores the ground", 4, ~1u, ~0u, false},
        Case{"other layer, both agree", 4, ~0u, ~(1u << 3), true}}) {
    PhysicsWorld world;
    BodyDef g = Ground();
    g.mask = c.groundMask;
    world.CreateBody(g);
    BodyDef def = DynamicBox({0, 1, 0});
    def.layer = c.layer;
    def.mask = c.mask;
    BodyId box = world.CreateBody(def);
    StepFor(world, 100);
    // After 2 s a box that landed is near 0.5, and one that passed through is almost 19 m below
    // the ground.
    EXPECT_EQ(world.GetPose(box).position.y > 0.4f, c.lands) << c.name;
  }
}

TEST(PhysicsBodies, StaleIdsAreDetectedAndIgnored) {
  PhysicsWorld world;
  BodyId first = world.CreateBody(DynamicBox({0, 1, 0}));
  world.DestroyBody(first);
  BodyId second = world.CreateBody(DynamicBox({0, 2, 0}));

  EXPECT_EQ(second.index1, first.index1) << "the slot is reused";
  // The slot number matches but the ids differ, so an id carries more than its slot. That is how
  // an old id is told from the new owner.
  EXPECT_NE(second, first);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_TRUE(world.IsValid(second));
  EXPECT_FALSE(world.IsValid(BodyId{}));
  EXPECT_EQ(world.BodyCount(), 1);

  // Writes through the stale id must not reach the body that took its slot.
  world.SetPose(first, {9, 9, 9}, glm::identity<Quat>());
  world.SetLinearVelocity(first, {5, 0, 0});
  world.DestroyBody(first);
  EXPECT_EQ(world.GetPose(second).position, Vec3(0, 2, 0));
  EXPECT_EQ(world.GetLinearVelocity(second), Vec3(0.0f));
  // Reads through a stale id return zeros instead of the new body's values.
  EXPECT_EQ(world.GetPose(first).position, Vec3(0.0f));
  EXPECT_EQ(world.GetMass(first), 0.0f);
  EXPECT_TRUE(world.IsValid(second));
}

// Each definition has a single fault, such as index 3 with only three vertices, 4 heights for a 3
// by 3 field, or layer 32 where a mask has bits 0 to 31.
TEST(PhysicsBodies, DefinitionsThatCannotBeBuiltAreRefusedWithALogLine) {
  BodyDef dynamicMesh = MeshGround();
  dynamicMesh.type = BodyType::Dynamic;
  BodyDef flatBox;
  flatBox.shape = ShapeDef::Box({1, 0, 1});
  BodyDef badLayer;
  badLayer.layer = 32;
  BodyDef badIndex;
  badIndex.shape = ShapeDef::TriangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
  BodyDef shortField;
  shortField.shape = ShapeDef::HeightField({3, 3, {0, 0, 0, 0}, Vec3(1.0f)});
  BodyDef massless = DynamicBox({0, 0, 0});
  massless.mass = 0;

  PhysicsWorld world;
  for (const BodyDef& def : {dynamicMesh, flatBox, badLayer, badIndex, shortField, massless}) {
    // Taking the log position before the call limits the check to lines written by this one
    // definition.
    int64_t since = Log::Next();
    EXPECT_FALSE(world.CreateBody(def));
    auto lines = Log::Since(since);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text.rfind("physics: cannot create body: ", 0), 0u) << lines[0].text;
  }
  EXPECT_EQ(world.BodyCount(), 0);

  BodyId mesh = world.CreateBody(MeshGround());
  int64_t since = Log::Next();
  // The same restriction applies to a later type switch: it is logged and the body keeps its old
  // type.
  world.SetType(mesh, BodyType::Dynamic);
  EXPECT_EQ(world.GetType(mesh), BodyType::Static);
  EXPECT_TRUE(Log::Contains("physics: meshes and height fields cannot become dynamic", since));
}

}  // namespace
