// The same sequence of calls in two fresh worlds gives bit-identical results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/bullet/VehicleTuning.h"
#include "tests/engine/physics_world/PhysicsTestScenes.h"

namespace {

using namespace physics_test;

// Runs one scripted drive twice, each time in a world of its own, and compares the two recordings.
// After each step the contact events, box poses, chassis motion and wheel readings are appended in
// a fixed order, floats to one flat list and event integers to another, so equal runs give equal
// lists. A single extra event or changed bit makes the lists differ.
struct Trace {
  std::vector<float> numbers;
  std::vector<int> events;
  float carTravel = 0;
  void Add(const Vec3& v) { numbers.insert(numbers.end(), {v.x, v.y, v.z}); }
  void Add(const Quat& q) { numbers.insert(numbers.end(), {q.x, q.y, q.z, q.w}); }
};

// A car driving over bumpy terrain into a stack of boxes and a trigger, with bodies coming
// and going on the way.
Trace RunScenario() {
  PhysicsWorld world;
  HeightFieldData h;
  h.columns = h.rows = 41;
  for (int r = 0; r < h.rows; ++r)
    for (int c = 0; c < h.columns; ++c)
      h.heights.push_back(0.3f * std::sin(0.7f * float(c)) * std::cos(0.5f * float(r)));
  h.scale = {2, 1, 2};
  BodyDef terrain;
  terrain.shape = ShapeDef::HeightField(h);
  // The position is the field's first corner: 41 samples 2 m apart span 80 m, so -40 centres it on
  // the origin.
  terrain.position = {-40, 0, -40};
  world.CreateBody(terrain);

  VehicleTuning tuning = DefaultCarTuning();
  Car car = CreateCar(world, tuning, {0, 1.6f, -20});
  std::vector<BodyId> boxes;
  for (int i = 0; i < 6; ++i)
    boxes.push_back(world.CreateBody(DynamicBox({0.3f * float(i % 2), 1.0f + 1.01f * float(i), 5})));
  BodyDef trigger;
  trigger.shape = ShapeDef::Box({4, 2, 1});
  trigger.position = {0, 1, 0};
  trigger.isTrigger = true;
  world.CreateBody(trigger);

  Trace trace;
  for (int step = 0; step < 400; ++step) {
    DriveInput in;
    in.throttle = step < 250 ? 1.0f : -0.5f;
    in.steering = 0.3f * std::sin(0.05f * float(step));
    in.handbrake = step > 300 && step < 320;
    ApplyDrive(world, car.vehicle, tuning, in);
    // Until step 120 this slot holds the id of a destroyed body, and its pose is still recorded
    // below, so both runs must also agree on what a dead id reads as.
    if (step == 100) world.DestroyBody(boxes[5]);
    if (step == 120) boxes[5] = world.CreateBody(DynamicBody(ShapeDef::Sphere(0.4f), {1, 4, 8}));
    world.Step(PhysicsWorld::kFixedStep);
    for (const ContactEvent& e : world.Events()) {
      trace.events.insert(trace.events.end(), {int(e.type), int(e.a.index1), int(e.b.index1)});
      trace.Add(e.point);
      trace.Add(e.relativeVelocity);
    }
    for (BodyId id : boxes) {
      trace.Add(world.GetPose(id).position);
      trace.Add(world.GetPose(id).rotation);
    }
    trace.Add(world.GetPose(car.chassis).position);
    trace.Add(world.GetPose(car.chassis).rotation);
    trace.Add(world.GetLinearVelocity(car.chassis));
    for (int w = 0; w < 4; ++w) {
      WheelState s = world.GetWheelState(car.vehicle, w);
      trace.numbers.insert(trace.numbers.end(), {s.rpm, s.suspensionLength});
      trace.Add(s.position);
    }
  }
  // Straight-line distance from the spawn point, so a car that circles or drives back scores less
  // than it drove.
  trace.carTravel = glm::length(world.GetPose(car.chassis).position - Vec3(0, 1.6f, -20));
  return trace;
}

TEST(PhysicsDeterminism, SameCallsGiveBitIdenticalWorlds) {
  Trace first = RunScenario();
  Trace second = RunScenario();

  // memcmp reads the first list's length from both, so a difference in size has to stop the test
  // here.
  ASSERT_EQ(first.numbers.size(), second.numbers.size());
  EXPECT_EQ(0,
            std::memcmp(first.numbers.data(), second.numbers.data(), first.numbers.size() * sizeof(float)));
  EXPECT_EQ(first.events, second.events);
  // The scenario must actually do something for the comparison to mean anything.
  EXPECT_GE(first.events.size(), 3u * 4u);
  EXPECT_GT(first.carTravel, 15.0f);
}

}  // namespace
