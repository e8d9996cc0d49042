// The vehicle controller as the game relies on it: its input modes' numbers, the gearbox, the reset.
#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/SteeringWheelControl.h"
#include "tests/engine/vehicle/VehicleScene.h"

namespace {

using namespace vehicle_scene;

/// A pedal with a fixed value.
class FixedPedal : public Behaviour, public IPedalInput {
 public:
  // Tests write this directly, and the controller picks it up through PedalValue in the next
  // frame.
  float value = 0.0f;
  float PedalValue() const override { return value; }
};

/// A pedal whose game code reads through a reference to nothing.
class BrokenPedal : public Behaviour, public IPedalInput {
 public:
  // Left unassigned by the test, so reading through it in PedalValue throws.
  Ref<GameObject> knob;
  float PedalValue() const override { return knob->transform().localPosition().x; }
  static void reflect(Registry& r) { r.Component<BrokenPedal>("VehicleTestBrokenPedal").Base<Behaviour>(); }
};
// Registration supplies the type name that the expected error line contains.
TRUCK_REFLECT(BrokenPedal);

// A car on flat ground in its default input mode, with fixed pedals in the left, right and
// handbrake slots. Tests set the pedals' values or the config's fields, run a frame and read back
// what the controller made of them.
class ButtonMode : public VehicleScene {
 protected:
  void SetUp() override {
    VehicleScene::SetUp();
    FlatGround();
    Car();
    // Takes the car's slot by reference, so creating a pedal also connects it to the controller.
    auto pedal = [&](const char* name, Ref<GameObject>& slot) -> FixedPedal& {
      GameObject& o = GameObject::Create(name);
      slot = &o;
      return o.AddComponent<FixedPedal>();
    };
    leftPedal = &pedal("Left", car->leftArrow);
    rightPedal = &pedal("Right", car->rightArrow);
    handbrake = &pedal("Handbrake", car->handbrakeButton);
    Frames(2);  // started: the controller has found its config
  }
  FixedPedal* leftPedal = nullptr;
  FixedPedal* rightPedal = nullptr;
  FixedPedal* handbrake = nullptr;
};

TEST_F(ButtonMode, GasBrakeAndMotorInputComeFromTheInputSourceEveryFrame) {
  // The table below works through config, so it means nothing if the controller found another
  // source or none.
  ASSERT_EQ(car->inputSource(), config);
  struct Case {
    bool pressed, forward;
    float gas, brake, motor;
  };
  // While the button is pressed, forward decides whether it is gas or brake, and unpressed it is
  // neither. Motor input is gas minus brake, so pressed with forward off gives 0 - 1 = -1.
  const Case cases[] = {{true, true, 1, 0, 1}, {true, false, 0, 1, -1}, {false, true, 0, 0, 0}, {false, false, 0, 0, 0}};
  for (const Case& c : cases) {
    config->racePressed = c.pressed;
    config->forward = c.forward;
    Frames(1);
    EXPECT_EQ(car->gasInput(), c.gas) << c.pressed << c.forward;
    EXPECT_EQ(car->brakeInput(), c.brake) << c.pressed << c.forward;
    EXPECT_EQ(car->motorInput(), c.motor) << c.pressed << c.forward;
  }
}

TEST_F(ButtonMode, SteeringHandbrakeAndBoostFollowTheirPedals) {
  struct Case {
    float left, right, handbrakeValue;
    float steer;
    bool handbrakeOn;
  };
  // Steering is right minus left: 0.7 - 0.2 = 0.5, and equal pedals cancel to 0. The handbrake is
  // on above 0.1, so 0.11 sets it.
  const Case cases[] = {{0.0f, 0.7f, 0.0f, 0.7f, false},
                        {0.2f, 0.7f, 0.1f, 0.5f, false},  // exactly 0.1 is not above it
                        {1.0f, 0.0f, 0.11f, -1.0f, true},
                        {0.5f, 0.5f, 1.0f, 0.0f, true}};
  for (const Case& c : cases) {
    leftPedal->value = c.left;
    rightPedal->value = c.right;
    handbrake->value = c.handbrakeValue;
    Frames(1);
    EXPECT_FLOAT_EQ(car->steerInput(), c.steer);
    EXPECT_EQ(car->handbrakeInput(), c.handbrakeOn);
  }

  EXPECT_EQ(car->boostInput(), 1.0f);  // no boost pedal: no boost
  GameObject& boost = GameObject::Create("Boost");
  auto& boostPedal = boost.AddComponent<FixedPedal>();
  car->boostButton = &boost;
  // The expected values are twice the pedal's, kept between 1 and 1.5: 0.3 gives 0.6, raised to 1;
  // 0.6 gives 1.2; 1.0 gives 2, cut to 1.5.
  for (auto [value, expected] : {std::pair{0.0f, 1.0f}, {0.3f, 1.0f}, {0.6f, 1.2f}, {0.75f, 1.5f}, {1.0f, 1.5f}}) {
    boostPedal.value = value;
    Frames(1);
    EXPECT_FLOAT_EQ(car->boostInput(), expected) << value;
  }
}

// The wheels ahead of the body's centre steer, wherever the body turns; a wheel moved behind it
// on the body stops steering at the next step.
TEST_F(ButtonMode, TheWheelsAheadOfTheBodySteerAndAWheelMovedBehindStops) {
  // Full right lock, so that a wheel that steers has an angle clearly different from zero.
  rightPedal->value = 1.0f;
  auto steered = [&] {
    std::vector<bool> out;
    for (const auto& w : car->wheels()) out.push_back(w->steerAngle != 0.0f);
    return out;
  };
  // Uses the wheel's local position, so the answer does not depend on where the body stands or
  // faces.
  auto ahead = [&] {
    std::vector<bool> out;
    for (const auto& w : car->wheels()) out.push_back(w->transform().localPosition().z > 0.0f);
    return out;
  };
  Frames(3);
  ASSERT_EQ(car->wheels().size(), 4u);
  const std::vector<bool> front = ahead();
  // Guards the comparisons below: if no wheel counted as ahead, lists of false would match without
  // proving anything.
  ASSERT_EQ(std::count(front.begin(), front.end(), true), 2);
  EXPECT_EQ(steered(), front);

  // Half a turn swaps front and rear in world space but leaves the local positions alone, so a
  // choice made by world z would pick the wrong pair here.
  car->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  Frames(3);
  EXPECT_EQ(steered(), front) << "the body turned round: still its own front wheels";

  Transform& moved = car->wheels()[0]->transform();
  ASSERT_TRUE(front[0]);
  const Vec3 at = moved.localPosition();
  // Mirrors the wheel to the rear of the body. The steering wheels have to be worked out again
  // while the car runs, not just once at the start.
  moved.SetLocalPosition({at.x, at.y, -at.z});
  Frames(3);
  // Compared with a fresh ahead(), because front still describes the layout before the move.
  EXPECT_EQ(steered(), ahead());
  EXPECT_FALSE(steered()[0]);
}

TEST_F(ButtonMode, APedalThatThrowsReadsAsReleasedWithAnErrorLineAndDrivingGoesOn) {
  leftPedal->value = 0.25f;
  GameObject& broken = GameObject::Create("Broken");
  broken.AddComponent<BrokenPedal>();
  car->rightArrow = &broken;
  config->racePressed = true;
  // Marks the log's position before the frame, so lines from the setup are left out.
  const int64_t since = Log::Next();
  Frames(1);
  // Right counts as 0 and left is 0.25, so steering is 0 - 0.25.
  EXPECT_FLOAT_EQ(car->steerInput(), -0.25f) << "the broken right arrow counts as released";
  EXPECT_EQ(car->gasInput(), 1.0f) << "the rest of the controls still read";
  const std::vector<LogLine> lines = Log::Since(since);
  ASSERT_FALSE(lines.empty());
  // The number of lines is left open, but there must be at least one, and no line with another
  // text may appear.
  for (const LogLine& l : lines)
    EXPECT_EQ(l.text, "PedalValue of VehicleTestBrokenPedal on /Broken: reference to a destroyed or missing object");
}

TEST_F(ButtonMode, TheSteeringWheelAndTiltReplaceTheArrows) {
  leftPedal->value = 0.0f;
  // Held fully right all through the test: if the arrows were still read in the other modes,
  // steering would be 1 and not the values expected below.
  rightPedal->value = 1.0f;
  // A plain element turned 90° clockwise (z = -90) of a 180° wheel: half right.
  GameObject& wheel = GameObject::Create("Wheel");
  // Clockwise is a negative z angle, so -90 out of 180 becomes +0.5.
  wheel.transform().SetLocalEulerAngles({0, 0, -90});
  car->steeringWheel = &wheel;
  car->steeringWheelMode = true;
  Frames(1);
  EXPECT_NEAR(car->steerInput(), 0.5f, 1e-5f);
  // The package's own wheel reports its accumulated angle instead.
  auto& control = wheel.AddComponent<SteeringWheelControl>();
  (void)control;
  // Nobody has dragged the new control, so its angle is 0 and steering goes to 0, although the
  // element was turned to -90° before. The control takes precedence over the element's rotation.
  Frames(1);
  EXPECT_NEAR(car->steerInput(), 0.0f, 1e-5f);

  car->steeringWheelMode = false;
  car->tiltMode = true;
  // The sideways part is doubled: -0.3 gives -0.6. Further down 0.8 would give 1.6, which is
  // limited to 1.
  Input::SetAcceleration({-0.3f, -0.9f, 0});
  Frames(1);
  EXPECT_NEAR(car->steerInput(), -0.6f, 1e-5f);  // 2 × tilt
  Input::SetAcceleration({0.8f, -0.5f, 0});
  Frames(1);
  EXPECT_EQ(car->steerInput(), 1.0f);
  car->tiltMode = false;
  Frames(1);
  EXPECT_EQ(car->steerInput(), 1.0f);  // the arrows again
}

TEST_F(ButtonMode, WithoutControlNothingIsReadAndTheHandbrakeHolds) {
  car->canControl = false;
  Frames(90);  // settled on its wheels
  // Taken after the car has settled, so that its drop onto the suspension does not count as
  // movement.
  const Vec3 parked = car->transform().GetPosition();
  config->racePressed = true;
  rightPedal->value = 1.0f;
  Frames(60);
  EXPECT_EQ(car->gasInput(), 0.0f);
  EXPECT_EQ(car->steerInput(), 0.0f);
  EXPECT_TRUE(car->handbrakeInput());
  // The race button is held for a full second, yet the car may shift by no more than 2 cm.
  EXPECT_LT(glm::length(car->transform().GetPosition() - parked), 0.02f);
  // The button is still held from before, so driving starts as soon as control returns, with no
  // new press.
  car->canControl = true;
  Frames(60);
  EXPECT_EQ(car->gasInput(), 1.0f);
  EXPECT_GT(car->speed(), 3.0f);
}

// A config of the game's shape, known to the controller only by its registered name and fields.
class NamedConfig : public Behaviour {
 public:
  // The controller finds these by their spelling, so the names, including the capital B of the
  // second, must stay exactly as they are.
  int raceInputValue = 0;
  int BrakeInputValue = 0;
  static void reflect(Registry& r) {
    using Self = NamedConfig;
    r.Component<Self>("VehicleCameraConfig")
        .Base<Behaviour>()
        TRUCK_FIELDS(raceInputValue, BrakeInputValue);
  }
};
// Does not implement IPedalInput, so its value can reach the controller just through the
// registered field "input".
class NamedPedal : public Behaviour {
 public:
  float input = 0.0f;
  static void reflect(Registry& r) { using Self = NamedPedal; r.Component<Self>("NamedPedal").Base<Behaviour>() TRUCK_FIELDS(input); }
};
// The lookup by name depends on these registrations.
TRUCK_REFLECT(NamedConfig);
TRUCK_REFLECT(NamedPedal);

TEST_F(VehicleScene, WithoutTheInterfaceTheControllerReadsTheGamesFieldsByName) {
  FlatGround();
  // Calls BuildCar directly and adds a NamedConfig, which does not implement the input interface.
  VehicleController& vc = VehicleController::BuildCar("Car", {0, 1, 0});
  auto& named = vc.gameObject().AddComponent<NamedConfig>();
  GameObject& r = GameObject::Create("Right");
  auto& pedal = r.AddComponent<NamedPedal>();
  vc.rightArrow = &r;
  Frames(2);
  // A null source shows that the values read below did not come through the interface.
  EXPECT_EQ(vc.inputSource(), nullptr);
  named.raceInputValue = 1;
  pedal.input = 0.25f;
  Frames(1);
  EXPECT_EQ(vc.gasInput(), 1.0f);
  EXPECT_EQ(vc.motorInput(), 1.0f);
  // The left arrow was never set and counts as 0, so steering equals the right pedal's value.
  EXPECT_FLOAT_EQ(vc.steerInput(), 0.25f);
  named.raceInputValue = 0;
  named.BrakeInputValue = 1;
  Frames(1);
  EXPECT_EQ(vc.motorInput(), -1.0f);
}

TEST_F(VehicleScene, KeyboardModeReadsTheAxesSpaceAndShift) {
  FlatGround();
  Car();
  // Chosen explicitly, since the car otherwise starts in the button mode.
  car->inputMode = VehicleInputMode::Keyboard;
  Frames(2);
  Input::FeedAxis(Input::kVertical, 0.6f);
  Input::FeedAxis(Input::kHorizontal, -0.4f);
  Frames(2);
  EXPECT_FLOAT_EQ(car->gasInput(), 0.6f);
  EXPECT_EQ(car->brakeInput(), 0.0f);
  EXPECT_FLOAT_EQ(car->steerInput(), -0.4f);
  EXPECT_FLOAT_EQ(car->motorInput(), 0.6f);
  // The vertical axis is split by sign: its positive part is gas and its negative part brake, so
  // -1 gives gas 0 and brake 1.
  Input::FeedAxis(Input::kVertical, -1.0f);
  Input::FeedKey(KeyCode::Space, true);
  Input::FeedKey(KeyCode::LeftShift, true);
  Frames(2);
  EXPECT_EQ(car->gasInput(), 0.0f);
  EXPECT_EQ(car->brakeInput(), 1.0f);
  EXPECT_TRUE(car->handbrakeInput());
  EXPECT_EQ(car->boostInput(), 1.5f);
  // The race button's source is not read in this mode.
  config->racePressed = true;
  // With the axis released and the race button still pressed, gas can be above 0 only if the
  // button's source were read.
  Input::ReleaseAxis(Input::kVertical);
  Input::FeedKey(KeyCode::Space, false);
  Frames(2);
  EXPECT_EQ(car->gasInput(), 0.0f);

  // W drives the car forward, S (at a standstill) backward.
  Input::ReleaseAxis(Input::kHorizontal);
  Input::FeedKey(KeyCode::W, true);
  Seconds(2);
  EXPECT_GT(car->forwardSpeed(), 3.0f);
  Input::FeedKey(KeyCode::W, false);
  Input::FeedKey(KeyCode::S, true);
  // Long enough for S to act first as a brake on the moving car and then, once it is nearly at
  // rest, to drive it backward.
  Seconds(6);
  EXPECT_LT(car->forwardSpeed(), -1.0f);
  EXPECT_EQ(car->currentGear(), -1);
}

// The input mode is left at its default and no pedal is connected, so the steering and gas seen
// here come from the axes alone.
TEST_F(VehicleScene, TheKeyboardAlsoDrivesTheButtonMode) {
  FlatGround();
  Car();
  Frames(2);
  Input::FeedAxis(Input::kHorizontal, 0.5f);
  Input::FeedAxis(Input::kVertical, 1.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(car->steerInput(), 0.5f);
  EXPECT_EQ(car->gasInput(), 1.0f);
}

TEST_F(VehicleScene, TheGearboxShiftsUpAsTheCarSpeedsUpAndOnlyBrakesDuringAChange) {
  FlatGround(1500.0f);  // room for 20 s of full throttle
  Car();
  car->inputMode = VehicleInputMode::Script;
  // Steer 0, gas 1 and brake 0.25 together, so that the two states differ clearly: motor input is
  // 1 - 0.25 = 0.75 in gear and -0.25 during a change.
  car->Drive(0.0f, 1.0f, 0.25f);
  Frames(2);
  ASSERT_EQ(car->currentGear(), 1);
  // Step by step until the first change: it takes gearShiftDelay, with motor input −brake only.
  int changeSteps = 0, gearBefore = 1;
  // Zero means that no change has been seen yet. The first step of the change fills it in.
  float reachedAt = 0.0f;
  auto* rear = car->wheels()[2].get();
  // Ends when second gear is in, or after 10 s, in which case the gear check below fails.
  for (int i = 0; i < 600 && car->currentGear() == 1; ++i) {
    Frames(1);
    if (car->changingGear()) {
      ++changeSteps;
      EXPECT_FLOAT_EQ(car->motorInput(), -0.25f);
      EXPECT_EQ(rear->motorTorque, 0.0f);  // the engine is out of gear
      if (!reachedAt) reachedAt = car->forwardSpeed();
    } else if (car->currentGear() == gearBefore) {
      // Checked while the car is still in first gear. The step on which second gear engages
      // matches neither branch, so it is neither counted nor checked.
      EXPECT_FLOAT_EQ(car->motorInput(), 0.75f);
      EXPECT_GT(rear->motorTorque, 0.0f);
    }
  }
  EXPECT_EQ(car->currentGear(), 2);
  // 0.25 s at 60 frames a second, give or take a frame.
  EXPECT_NEAR(changeSteps, 15, 1);
  // It changed near the top of first gear's band (top speed / 5 gears = 6 m/s).
  EXPECT_NEAR(reachedAt, 0.92f * car->tuning.topSpeed / 5.0f, 0.3f);
  Seconds(20);
  EXPECT_EQ(car->currentGear(), 5);
  // Braking hard brings it back down through the gears.
  car->Drive(0.0f, 0.0f, 1.0f);
  // Stops at 1 m/s because a brake held near standstill drives the car backward, which would put
  // it in reverse gear and not in first.
  for (int i = 0; i < 600 && car->forwardSpeed() > 1.0f; ++i) Frames(1);
  EXPECT_LT(car->forwardSpeed(), 1.0f);
  EXPECT_EQ(car->currentGear(), 1);
}

TEST_F(VehicleScene, TheRaceButtonTakesTheCarFromRestTo20MetresPerSecondInSixToElevenSeconds) {
  FlatGround(1500.0f);
  Car();
  Controls();
  Seconds(1);
  // Never released in this test: the gear click further down turns the same held button from gas
  // into brake.
  Press(*race, true);
  int frames = 0;
  // Counting frames of 1/60 s measures game time. If 20 m/s is never reached, the loop ends at 20
  // s and the upper bound fails.
  for (; frames < 20 * 60 && car->forwardSpeed() < 20.0f; ++frames) Frames(1);
  const float seconds = float(frames) / 60.0f;
  std::printf("[figure] race button from rest to 20 m/s: %.2f s, in gear %d\n", seconds, car->currentGear());
  EXPECT_GE(seconds, 6.0f);
  EXPECT_LE(seconds, 11.0f);
  // Held in reverse gear, the same button brakes it to a stop within 40 m.
  EventSystem::current()->Deliver(*gear, EventTriggerType::PointerClick);
  // The stopping distance is measured from the moment the gear is switched, at about 20 m/s.
  const Vec3 from = car->transform().GetPosition();
  for (frames = 0; frames < 10 * 60 && car->forwardSpeed() > 0.5f; ++frames) Frames(1);
  const float metres = glm::length(car->transform().GetPosition() - from);
  std::printf("[figure] reverse-gear race button from 20 m/s to a stop: %.1f m in %.2f s\n", metres, float(frames) / 60.0f);
  EXPECT_LT(metres, 40.0f);
}

TEST_F(VehicleScene, BrakeNearStandstillDrivesBackwardAndToggleGearSwapsTheDirection) {
  FlatGround();
  Car();
  car->inputMode = VehicleInputMode::Script;
  // From rest with the brake alone: there is no speed to take away, so the brake works as reverse.
  car->Drive(0.0f, 0.0f, 1.0f);
  Seconds(3);
  EXPECT_LT(car->forwardSpeed(), -2.0f);
  EXPECT_EQ(car->currentGear(), -1);
  car->Drive(0.0f, 0.0f, 0.0f, true);
  Seconds(4);
  // From here the gas drives backward, the opposite of the first half, where the brake did.
  car->ToggleGear();
  EXPECT_TRUE(car->reverseGear());
  car->Drive(0.0f, 1.0f, 0.0f);
  Seconds(3);
  EXPECT_LT(car->forwardSpeed(), -2.0f);  // gas in reverse backs up
  // Reverse has its own top speed, and half a metre per second of overshoot is allowed.
  EXPECT_GT(car->forwardSpeed(), -car->tuning.reverseTopSpeed - 0.5f);
}

TEST_F(VehicleScene, SpeedReadingIsThreeTimesTheBodysSpeed) {
  FlatGround();
  Car();
  Frames(60);
  // The velocity (3, 0, 4) is 5 m/s long, so the reading is 15. Limits compared with speed() are
  // therefore in these tripled units, not in m/s.
  Body().SetVelocity({3, 0, 4});
  EXPECT_FLOAT_EQ(car->speed(), 15.0f);
  // The registered field must give the same tripled value as the method, since both are called
  // speed.
  const TypeInfo* type = Registry::Get().Find("VehicleController");
  EXPECT_FLOAT_EQ(type->Field("speed")->get(car).get<float>(), 15.0f);
}

// Leaves the car lying on its side and nearly at rest, the state a reset is meant for. Tests that
// need another speed or pose set it themselves.
class Reset : public VehicleScene {
 protected:
  void SetUp() override {
    VehicleScene::SetUp();
    FlatGround();
    Car({10, 0, -5}, 0);
    // Tip it onto its side, heading somewhere else, and let it settle.
    car->transform().SetRotation(QuatFromEuler({0, 40, 95}));
    Seconds(4);
  }
};

TEST_F(Reset, ASlowCarStandsUprightFacingForwardTwoUnitsHigher) {
  // The reset does nothing at a reading of 5 or more, so a car that had not settled would make the
  // checks below fail for the wrong reason.
  ASSERT_LT(car->speed(), 5.0f);
  const Vec3 before = car->transform().GetPosition();
  car->ResetVehicle();
  // The heading is not kept: the 40° of yaw goes too, and the car faces +z. Exact equality holds
  // because no frame runs between the reset and the checks.
  EXPECT_EQ(car->transform().GetRotation(), glm::identity<Quat>());
  EXPECT_EQ(car->transform().GetPosition(), before + Vec3(0, 2, 0));
  // It drops back onto its wheels and stays upright.
  Seconds(3);
  EXPECT_GT(glm::dot(car->transform().Up(), Vec3(0, 1, 0)), 0.99f);
  for (const auto& w : car->wheels()) EXPECT_TRUE(w->isGrounded());
}

TEST_F(Reset, NothingHappensAtAReadingOfFiveOrMoreOrWhenKinematic) {
  struct Case {
    const char* what;
    float speed;  // m/s
    bool kinematic;
    bool moves;
  };
  // The limit applies to the tripled reading, so the cases divide by 3: 4.95 is 1.65 m/s and still
  // resets, while 5.01 is 1.67 m/s and does not. The kinematic case is at rest, so its speed
  // cannot be what prevents the reset.
  const Case cases[] = {{"a reading of 4.95", 4.95f / 3.0f, false, true},
                        {"a reading of 5.01", 5.01f / 3.0f, false, false},
                        {"fast", 10.0f, false, false},
                        {"kinematic", 0.0f, true, false}};
  for (const Case& c : cases) {
    // A case that resets moves the car, so each one starts again from the same tilted pose.
    car->transform().SetPositionAndRotation({10, 3, -5}, QuatFromEuler({0, 40, 95}));
    Body().isKinematic = c.kinematic;
    Frames(1);
    // Set after the frame, so that no physics step can change the speed before ResetVehicle reads
    // it.
    Body().SetVelocity({0, 0, c.speed});
    const Vec3 p = car->transform().GetPosition();
    const Quat q = car->transform().GetRotation();
    car->ResetVehicle();
    const bool moved = car->transform().GetPosition() != p || car->transform().GetRotation() != q;
    EXPECT_EQ(moved, c.moves) << c.what;
    // Cleared at once, since a body left kinematic would also block the reset by name below.
    Body().isKinematic = false;
  }
  // The reset is callable by name, as the chase camera's UI button reaches it.
  car->transform().SetPositionAndRotation({10, 3, -5}, QuatFromEuler({0, 40, 95}));
  Frames(1);
  // The car hangs at a height of 3 and has begun to fall during the frame, so its speed is cleared
  // to stay under the limit.
  Body().SetVelocity(Vec3(0.0f));
  const MethodInfo* m = Registry::Get().Find("VehicleController")->Method("ResetVehicle");
  // An assertion, not an expectation, because the next lines call through this pointer.
  ASSERT_NE(m, nullptr);
  const Vec3 before = car->transform().GetPosition();
  m->invoke(car, {}, nullptr);
  EXPECT_EQ(car->transform().GetPosition(), before + Vec3(0, 2, 0));
}

}  // namespace
