// The default car on flat ground: suspension at rest, wheel readings, the drive model's
// acceleration, cornering and braking targets, and the vehicle's life with its chassis.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/bullet/VehicleTuning.h"
#include "tests/engine/physics_world/PhysicsTestScenes.h"

namespace {

using namespace physics_test;
// Builds a car on flat terrain and checks its readings against figures worked out from the tuning.
// The fixture's SetUp lets the car settle, then tests move it through Drive, which pairs
// ApplyDrive with one world step, so inputs are applied anew before each step. AccelerateTo
// repeats Drive until a speed is reached, and the small accessors read the chassis back from the
// world. Tests that need several worlds or no settled car build their own.
constexpr float dt = PhysicsWorld::kFixedStep;
constexpr float kPi = 3.14159265f;

class CarOnFlatGround : public ::testing::Test {
 protected:
  // The car is placed at 1.1 m and gets 100 idle steps to settle, so tests begin with it standing
  // still. A failed assertion here keeps the test body from running with an invalid vehicle.
  void SetUp() override {
    ground = world.CreateBody(FlatTerrain(1500, 10));
    car = CreateCar(world, tuning, {0, 1.1f, 0});
    ASSERT_TRUE(car.vehicle);
    Drive({}, 100);
  }

  // Runs n steps with the same input; returns the distance travelled on the ground plane.
  float Drive(const DriveInput& input, int n) {
    float distance = 0;
    for (int i = 0; i < n; ++i) {
      Vec3 before = Position();
      ApplyDrive(world, car.vehicle, tuning, input);
      world.Step(dt);
      Vec3 d = Position() - before;
      // Summing step by step measures the path, so a curve counts in full, while the suspension's
      // rise and fall is left out.
      distance += std::sqrt(d.x * d.x + d.z * d.z);
    }
    return distance;
  }

  // Drives straight under full throttle until the forward speed reaches v; returns the time.
  float AccelerateTo(float v, float limit = 30.0f) {
    float t = 0;
    // The limit counts simulated seconds: a car that never gets to v ends the loop, and the result
    // is then at least limit, which a caller can test for.
    while (Speed() < v && t < limit) {
      // The braces fill throttle, brake, steering and handbrake, in that order.
      Drive({1.0f, 0, 0, false}, 1);
      t += dt;
    }
    return t;
  }

  Vec3 Position() const { return world.GetPose(car.chassis).position; }
  Quat Rotation() const { return world.GetPose(car.chassis).rotation; }
  float Speed() const { return world.GetForwardSpeed(car.vehicle); }
  float RollDegrees() const {
    // The height of the unit right axis is the sine of the roll, so 0.1 reads as about 5.7
    // degrees, positive with the right side up. The clamp keeps a value rounded past 1 from
    // turning asin into NaN.
    Vec3 right = Rotation() * Vec3(1, 0, 0);
    return glm::degrees(std::asin(glm::clamp(right.y, -1.0f, 1.0f)));
  }

  PhysicsWorld world;
  VehicleTuning tuning = DefaultCarTuning();
  BodyId ground;
  Car car;
};

TEST_F(CarOnFlatGround, RestsLevelOnItsSprungWheels) {
  EXPECT_NEAR(tuning.mass, 1200.0f, 1.0f);
  // Each spring carries a quarter of the weight: 1200 kg gives 2943 N a wheel, and dividing by the
  // stiffness gives the compression.
  float expectedCompression = tuning.mass * 9.81f / 4.0f / tuning.springStiffness;
  for (int w = 0; w < 4; ++w) {
    WheelState s = world.GetWheelState(car.vehicle, w);
    SCOPED_TRACE(w);
    EXPECT_TRUE(s.grounded);
    EXPECT_EQ(s.ground, ground);
    EXPECT_NEAR(s.compression, expectedCompression, 0.1f * expectedCompression);
    EXPECT_NEAR(s.suspensionLength, tuning.suspensionRestLength - s.compression, 1e-5f);
    EXPECT_NEAR(s.suspensionForce, tuning.mass * 9.81f / 4.0f, 0.05f * tuning.mass * 9.81f / 4.0f);
    EXPECT_NEAR(std::fabs(s.rpm), 0.0f, 1.0f);
    // The wheel stands on the ground below its connection point.
    WheelDef def = *world.GetWheelDef(car.vehicle, w);
    // The car has hardly moved or turned since it was placed at x = z = 0, so chassis and world
    // coordinates agree here.
    EXPECT_NEAR(s.position.x, def.connection.x, 0.01f);
    EXPECT_NEAR(s.position.z, def.connection.z, 0.01f);
    EXPECT_NEAR(s.position.y, tuning.wheelRadius, 0.01f);
    EXPECT_NEAR(s.contactPoint.y, 0.0f, 0.01f);
    EXPECT_NEAR(s.contactNormal.y, 1.0f, 1e-4f);
  }
  EXPECT_LT(TiltDegrees(Rotation()), 0.5f);
  // The speed reading is 3 x this: a parked car must read zero, not the last wheel impulse.
  EXPECT_LT(glm::length(world.GetLinearVelocity(car.chassis)), 0.01f);
  std::printf("[figure] static compression %.4f m (expected %.4f)\n",
              world.GetWheelState(car.vehicle, 0).compression, expectedCompression);
}

TEST_F(CarOnFlatGround, FullThrottleReaches20MetresPerSecondIn6To10Seconds) {
  float t = AccelerateTo(20.0f);
  std::printf("[figure] 0-20 m/s in %.2f s\n", t);
  EXPECT_GE(t, 6.0f);
  EXPECT_LE(t, 10.0f);
  EXPECT_LT(std::fabs(Position().x), 0.5f) << "straight ahead along +Z";
  EXPECT_GT(Position().z, 50.0f);

  Drive({1.0f, 0, 0, false}, 40 * 50);
  std::printf("[figure] speed after 40 s of full throttle %.2f m/s\n", Speed());
  EXPECT_LE(Speed(), tuning.topSpeed + 0.1f);
  EXPECT_GT(Speed(), 0.9f * tuning.topSpeed);
}

TEST_F(CarOnFlatGround, Steady15MetreTurnAt8MetresPerSecondDoesNotRoll) {
  AccelerateTo(8.0f);
  const float radius = 15.0f, speed = 8.0f;
  float wheelbase = tuning.frontAxle - tuning.rearAxle;
  float integral = 0, maxRoll = 0, radiusSum = 0;
  int samples = 0;
  for (int i = 0; i < 15 * 50; ++i) {
    float v = Speed();
    // Yaw rate over speed is the curvature being driven; below 1 m/s it is taken as zero instead
    // of dividing by almost nothing.
    float yawRate = world.GetAngularVelocity(car.chassis).y;
    // Steer for the wanted curvature: geometry first, then trim on the measured curvature.
    float curvatureError = 1.0f / radius - (v > 1 ? yawRate / v : 0.0f);
    integral += curvatureError * dt;
    // An error of 0.01, say 0.0667 wanted and 0.0567 measured, adds 4 degrees at once and 2 more
    // for each second it lasts, so the integral removes the offset that pure geometry leaves when
    // the tyres slip.
    float steerDegrees =
        glm::degrees(std::atan(wheelbase / radius)) + 400.0f * curvatureError + 200.0f * integral;
    DriveInput in;
    in.steering = steerDegrees / SteerRange(tuning, v);
    // At 7 m/s this gives 0.65, at 8 m/s the bias of 0.15 keeps some drive on, and above 8.3 m/s
    // it turns negative.
    in.throttle = glm::clamp(0.5f * (speed - v) + 0.15f, -1.0f, 1.0f);
    ApplyDrive(world, car.vehicle, tuning, in);
    world.Step(dt);
    maxRoll = std::max(maxRoll, std::fabs(RollDegrees()));
    // The first 10 s let the trim settle; the radius is averaged over the last 250 steps, while
    // the roll is tracked from the start.
    if (i >= 10 * 50) {
      radiusSum += Speed() / world.GetAngularVelocity(car.chassis).y;
      ++samples;
    }
  }
  float measuredRadius = radiusSum / float(samples);
  std::printf("[figure] turn radius %.2f m at %.2f m/s, max roll %.2f deg\n", measuredRadius, Speed(),
              maxRoll);
  EXPECT_NEAR(measuredRadius, radius, 1.0f);
  EXPECT_NEAR(Speed(), speed, 0.5f);
  EXPECT_LT(maxRoll, 15.0f);
  EXPECT_GT(maxRoll, 0.1f) << "a car that cannot roll at all would hide a broken suspension";
  EXPECT_LT(TiltDegrees(Rotation()), 15.0f);
}

TEST_F(CarOnFlatGround, FullBrakeFrom20MetresPerSecondStopsWithin40Metres) {
  ASSERT_LT(AccelerateTo(20.0f), 30.0f);
  float distance = 0;
  float t = 0;
  while (Speed() > 0.05f && t < 20) {
    distance += Drive({0, 1.0f, 0, false}, 1);
    t += dt;
  }
  std::printf("[figure] 20-0 m/s in %.2f m, %.2f s\n", distance, t);
  // By v squared over 2d, 40 m from 20 m/s is a mean braking of 5 m/s2, and 10 m is 20 m/s2.
  EXPECT_LT(distance, 40.0f);
  EXPECT_GT(distance, 10.0f) << "stopping faster than 2 g means the brake model is broken";
  EXPECT_LT(std::fabs(Position().x), 0.5f);
}

TEST(PhysicsVehicles, CoastingHandbrakeAndFootBrakeSlowTheCarInThatOrder) {
  VehicleTuning tuning = DefaultCarTuning();
  struct Case {
    const char* name;
    DriveInput input;
  };
  // Larger than any speed here, so the first case passes; after that each case must end slower
  // than the one before.
  float previous = 1e9f;
  for (const Case& c :
       {Case{"coast", {}}, Case{"handbrake", {0, 0, 0, true}}, Case{"brake", {0, 1, 0, false}}}) {
    // A new world for each case gives the three the same start, so just the input held for the
    // last 50 steps differs.
    PhysicsWorld w;
    w.CreateBody(FlatTerrain(300, 10));
    Car other = CreateCar(w, tuning, {0, 1.1f, 0});
    for (int i = 0; i < 100; ++i) w.Step(dt);
    while (w.GetForwardSpeed(other.vehicle) < 10) {
      ApplyDrive(w, other.vehicle, tuning, {1, 0, 0, false});
      w.Step(dt);
    }
    for (int i = 0; i < 50; ++i) {
      ApplyDrive(w, other.vehicle, tuning, c.input);
      w.Step(dt);
    }
    float v = w.GetForwardSpeed(other.vehicle);
    EXPECT_LT(v, previous) << c.name;
    EXPECT_GE(v, -0.05f) << c.name;
    previous = v;
  }
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WheelRpm : public CarOnFlatGround, public ::testing::WithParamInterface<float> {};

TEST_P(WheelRpm, MatchesGroundSpeedOverCircumference) {
  float throttle = GetParam();
  for (int i = 0; i < 150; ++i) Drive({throttle, 0, 0, false}, 1);
  float v = Speed();
  ASSERT_GT(std::fabs(v), 3.0f);
  // Metres per second over the circumference are turns per second, times 60 for rpm: a wheel of
  // radius 0.35 m at 10 m/s would read about 273. Reversing makes both sides negative.
  float expected = v / (2 * kPi * tuning.wheelRadius) * 60.0f;
  for (int w = 0; w < 4; ++w) {
    WheelState s = world.GetWheelState(car.vehicle, w);
    EXPECT_NEAR(s.rpm, expected, 0.03f * std::fabs(expected)) << "wheel " << w;
    EXPECT_EQ(s.rpm > 0, throttle > 0) << "wheel " << w;
    // The reported contact moves with the car: right under the wheel, not a step behind.
    EXPECT_NEAR(s.contactPoint.x, s.position.x, 0.02f) << "wheel " << w;
    EXPECT_NEAR(s.contactPoint.z, s.position.z, 0.02f) << "wheel " << w;
    EXPECT_NEAR(s.contactPoint.y, 0.0f, 0.02f) << "wheel " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(ForwardAndReverse, WheelRpm, ::testing::Values(1.0f, -1.0f));

TEST_F(CarOnFlatGround, WheelPoseFollowsSpinAndSteer) {
  world.SetWheelSteerAngle(car.vehicle, 0, 20.0f);
  WheelState steered = world.GetWheelState(car.vehicle, 0);
  EXPECT_FLOAT_EQ(steered.steerAngle, 20.0f);
  Vec3 rolling = steered.rotation * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(rolling.x, rolling.z)), 20.0f, 0.01f) << "positive steer turns right";

  world.SetWheelSteerAngle(car.vehicle, 0, 0.0f);
  Drive({0.5f, 0, 0, false}, 50);
  WheelState s = world.GetWheelState(car.vehicle, 1);
  // The spin turns the wheel's top forward: rotation about its right (+X) axis.
  Vec3 top = s.rotation * Vec3(0, 1, 0);
  Vec3 axle = s.rotation * Vec3(1, 0, 0);
  EXPECT_NEAR(glm::dot(axle, Rotation() * Vec3(1, 0, 0)), 1.0f, 1e-3f);
  EXPECT_GT(std::fabs(top.z) + std::fabs(top.y - 1), 1e-3f) << "the wheel has spun";
  EXPECT_NEAR(glm::dot(s.position - Position(), Rotation() * Vec3(1, 0, 0)), tuning.halfTrack, 0.01f);
}

TEST_F(CarOnFlatGround, SteeringRightTurnsTowardPlusX) {
  AccelerateTo(5.0f);
  for (int i = 0; i < 100; ++i) Drive({0.3f, 0, 1.0f, false}, 1);
  Vec3 forward = Rotation() * Vec3(0, 0, 1);
  EXPECT_GT(forward.x, 0.3f);
  EXPECT_GT(Position().x, 1.0f);
  EXPECT_NEAR(world.GetWheelState(car.vehicle, 0).steerAngle, SteerRange(tuning, Speed()), 0.1f);
  EXPECT_LT(SteerRange(tuning, 25.0f), SteerRange(tuning, 0.0f));
}

TEST_F(CarOnFlatGround, ChassisNeverFallsAsleepWhileAVehicleUsesIt) {
  Drive({}, 10 * 50);
  EXPECT_TRUE(world.IsAwake(car.chassis));
  Drive({1.0f, 0, 0, false}, 50);
  EXPECT_GT(Speed(), 1.0f);
}

TEST_F(CarOnFlatGround, WheelsRollThroughTriggersAndTheCarReportsEnteringThem) {
  BodyDef t;
  t.shape = ShapeDef::Box({3, 2, 3});
  t.position = {0, 1, 20};
  t.isTrigger = true;
  BodyId checkpoint = world.CreateBody(t);
  int entered = 0;
  float lowest = 10;
  // The trigger covers z 17 to 23, so the loop ends past its far side, or after 400 steps if the
  // car gets stuck.
  for (int i = 0; i < 400 && Position().z < 30; ++i) {
    ApplyDrive(world, car.vehicle, tuning, {0.5f, 0, 0, false});
    world.Step(dt);
    for (const ContactEvent& e : world.Events())
      entered += e.type == ContactEventType::TriggerEnter && e.a == car.chassis && e.b == checkpoint;
    lowest = std::min(lowest, Position().y);
    for (int w = 0; w < 4; ++w) ASSERT_EQ(world.GetWheelState(car.vehicle, w).ground, ground) << "step " << i;
  }
  EXPECT_EQ(entered, 1);
  EXPECT_GT(lowest, 0.8f) << "the car must not sink while inside the trigger";
}

TEST_F(CarOnFlatGround, KinematicChassisHoldsStillAndDrivesAgainWhenDynamic) {
  AccelerateTo(5.0f);
  world.SetType(car.chassis, BodyType::Kinematic);
  Pose held = world.GetPose(car.chassis);
  Drive({1.0f, 0, 0, false}, 50);
  EXPECT_EQ(world.GetPose(car.chassis).position, held.position);
  EXPECT_EQ(world.GetWheelState(car.vehicle, 0).rpm, 0.0f);

  world.SetType(car.chassis, BodyType::Dynamic);
  Drive({1.0f, 0, 0, false}, 100);
  EXPECT_GT(Speed(), 3.0f);
  EXPECT_TRUE(world.GetWheelState(car.vehicle, 2).grounded);
}

TEST_F(CarOnFlatGround, DestroyingTheChassisEndsTheVehicle) {
  // The id is kept to show that it stays dead, even after another vehicle is created below.
  VehicleId vehicle = car.vehicle;
  world.DestroyBody(car.chassis);
  EXPECT_FALSE(world.IsValid(vehicle));
  EXPECT_EQ(world.WheelCount(vehicle), 0);
  world.Step(dt);
  Car next = CreateCar(world, tuning, {0, 1.1f, 0});
  EXPECT_TRUE(world.IsValid(next.vehicle));
  EXPECT_FALSE(world.IsValid(vehicle));
}

TEST(PhysicsVehicles, VehicleNeedsADynamicChassisAndWheels) {
  PhysicsWorld world;
  BodyId fixed = world.CreateBody(BodyDef{});
  BodyId dynamic = world.CreateBody(DynamicBox({0, 1, 0}));
  EXPECT_FALSE(world.CreateVehicle({fixed, CarWheelDefs(DefaultCarTuning())}));
  EXPECT_FALSE(world.CreateVehicle({dynamic, {}}));
  EXPECT_FALSE(world.CreateVehicle({BodyId{}, CarWheelDefs(DefaultCarTuning())}));
  // The same body was refused above for having no wheels, so a refused call must leave it usable.
  EXPECT_TRUE(world.CreateVehicle({dynamic, CarWheelDefs(DefaultCarTuning())}));
}

}  // namespace
