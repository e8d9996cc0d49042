// The touch controls as the engine's vehicle controller reads them in its on-screen-button mode,
// the steering-mode switch, the reset action and the cabin steering wheel.
#include <set>

#include "game/driving/PedalButton.h"
#include "game/driving/SteeringWheelRotation.h"
#include "game/driving/TruckControlSwich.h"
#include "game/driving/VehicleCamera.h"
#include "game/driving/VehicleCameraConfig.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

class DrivingPanel : public DrivingTest {
 protected:
  Vehicle truck;
  VehicleCameraConfig* config = nullptr;
  GameObject* fwd = nullptr;
  GameObject* bwd = nullptr;
  PedalButton* left = nullptr;
  PedalButton* right = nullptr;
  PedalButton* handbrake = nullptr;
  PedalButton* boost = nullptr;

  // The ground comes before the truck that stands on it, and the gear icons and pedals are wired
  // before the first frame, so the components already find them when they start.
  void SetUp() override {
    DrivingTest::SetUp();
    Ground();
    truck = MakeVehicle();
    config = &truck.root->AddComponent<VehicleCameraConfig>();
    fwd = &UiElement("FwdDrive", {0, 300}, {60, 60});
    bwd = &UiElement("BwdDrive", {80, 300}, {60, 60});
    config->FwdDrive = fwd;
    config->BwdDrive = bwd;
    left = &Pedal("LeftArrow", {-560, -280});
    right = &Pedal("RightArrow", {-400, -280});
    handbrake = &Pedal("Handbrake", {400, -280});
    boost = &Pedal("Boost", {560, -120});
    // The controller is given game objects rather than pedal components, and reads the value from
    // the pedal on them.
    truck.controller->leftArrow = &left->gameObject();
    truck.controller->rightArrow = &right->gameObject();
    truck.controller->handbrakeButton = &handbrake->gameObject();
    truck.controller->boostButton = &boost->gameObject();
    Frame();
  }
  PedalButton& Pedal(const std::string& name, Vec2 at) { return UiElement(name, at).AddComponent<PedalButton>(); }
  /// A pedal that holds a value: with no ramp speed nothing moves it.
  static void Hold(PedalButton& pedal, float value) {
    pedal.sensitivity = 0;
    pedal.input = value;
  }
};

TEST_F(DrivingPanel, RaceButtonIsThrottleInForwardGearAndBrakeInReverse) {
  EXPECT_TRUE(config->isFwdDrive) << "the first frame puts a vehicle saved in reverse into forward gear";
  EXPECT_TRUE(fwd->activeSelf());
  EXPECT_FALSE(bwd->activeSelf());
  // The fixture never assigns an input source; the controller has taken the config that sits on
  // the same object.
  EXPECT_EQ(truck.controller->inputSource(), config);

  struct Step {
    const char* message;
    bool forward;
    int race, brake;
  };
  // The press and the gear are kept apart: toggling the gear while the button is held turns race
  // 1, brake 0 into race 0, brake 1 without a new press, and toggling back restores it.
  const Step steps[] = {
      {"RaceDidPressed", true, 1, 0},  {"ToggleGear", false, 0, 1}, {"RaceDidUnPressed", false, 0, 0},
      {"RaceDidPressed", false, 0, 1}, {"ToggleGear", true, 1, 0},  {"RaceDidUnPressed", true, 0, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(truck.root->SendMessage(s.message), 1) << s.message << ": only the config answers it";
    // Two frames let the config work out its values and the controller read them, whichever of the
    // two updates first.
    Frames(2);
    EXPECT_EQ(config->isFwdDrive, s.forward) << s.message;
    EXPECT_EQ(fwd->activeSelf(), s.forward);
    EXPECT_EQ(bwd->activeSelf(), !s.forward);
    EXPECT_EQ(config->raceInputValue, s.race) << s.message;
    EXPECT_EQ(config->BrakeInputValue, s.brake) << s.message;
    EXPECT_FLOAT_EQ(truck.controller->gasInput(), float(s.race)) << s.message;
    EXPECT_FLOAT_EQ(truck.controller->brakeInput(), float(s.brake)) << s.message;
    // During a gear change the motor input need not equal race minus brake, so that check is left
    // out until the change is over.
    if (!truck.controller->changingGear()) {
      EXPECT_FLOAT_EQ(truck.controller->motorInput(), float(s.race - s.brake)) << s.message;
    }
    EXPECT_FALSE(truck.controller->reverseGear()) << "the gear button reaches the config, not the gearbox";
  }
}

TEST_F(DrivingPanel, TestIsFwdDriveWorksTheValuesOutAtOnce) {
  // The flag is written directly and no frame runs, so the values can come from nothing but the
  // call. Pressed in forward gear gives race 1; the same press in reverse gives race 0 and brake
  // 1.
  config->RacePressed = true;
  config->TestIsFwdDrive();
  EXPECT_EQ(config->raceInputValue, 1);
  config->isFwdDrive = false;
  config->TestIsFwdDrive();
  EXPECT_EQ(config->raceInputValue, 0);
  EXPECT_EQ(config->BrakeInputValue, 1);
}

TEST_F(DrivingPanel, HoldingTheRaceButtonDrivesForwardAndReverseGearBacksUp) {
  truck.root->SendMessage("RaceDidPressed");
  GameSeconds(3);
  EXPECT_GT(truck.controller->forwardSpeed(), 1.0f);
  EXPECT_GT(truck.root->transform().GetPosition().z, 1.0f);

  // The button is still held, so the gear change turns the throttle into a brake at speed. The
  // truck has to stop before it can back up, hence the longer time.
  truck.root->SendMessage("ToggleGear");
  GameSeconds(8);
  EXPECT_LT(truck.controller->forwardSpeed(), -0.5f) << "brakes, then drives backward";
  truck.root->SendMessage("RaceDidUnPressed");
}

// The first five fields are set on the pedals and the controller; the last three are what the
// controller should report.
struct PedalCase {
  float left, right, handbrake, boost;
  bool wheelMode;
  float steer;
  bool handbrakeOn;
  float boosted;
};
void PrintTo(const PedalCase& c, std::ostream* os) {
  *os << "L" << c.left << " R" << c.right << " H" << c.handbrake << " B" << c.boost << (c.wheelMode ? " wheel" : "");
}
class PedalNumbers : public DrivingPanel, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(PedalNumbers, SteeringHandbrakeAndBoostComeFromThePedals) {
  const PedalCase& c = GetParam();
  Hold(*left, c.left);
  Hold(*right, c.right);
  Hold(*handbrake, c.handbrake);
  // The held values do not ramp, so the controller sees exactly the numbers of the case.
  Hold(*boost, c.boost);
  truck.controller->steeringWheelMode = c.wheelMode;
  Frames(2);
  EXPECT_NEAR(truck.controller->steerInput(), c.steer, 1e-5f);
  EXPECT_EQ(truck.controller->handbrakeInput(), c.handbrakeOn);
  EXPECT_NEAR(truck.controller->boostInput(), c.boosted, 1e-5f);
}

// Steering is right minus left, as in 0.75 - 0.25 = 0.5, and is 0 in wheel mode. The handbrake
// engages above 0.1, so 0.1 is off and 0.11 is on. Boost is twice the pedal value held between 1
// and 1.5: 0.3 gives 1, 0.6 gives 1.2 and 1 gives 1.5.
INSTANTIATE_TEST_SUITE_P(
    ButtonMode, PedalNumbers,
    ::testing::Values(PedalCase{0, 1, 0, 0, false, 1, false, 1}, PedalCase{0.25f, 0.75f, 0.1f, 0.6f, false, 0.5f, false, 1.2f},
                      PedalCase{1, 0, 0.11f, 1, false, -1, true, 1.5f}, PedalCase{0.5f, 0.5f, 1, 0.3f, false, 0, true, 1},
                      PedalCase{0, 1, 0, 0.7f, true, 0, false, 1.4f}));

TEST_F(DrivingPanel, AFingerOnTheRightArrowSteersFullyInAThirdOfASecond) {
  ASSERT_TRUE(Pointer(right->gameObject(), "down"));
  // The ramp takes 20 frames at sensitivity 3; the other two let the controller pick up the final
  // value.
  Frames(22);
  EXPECT_NEAR(truck.controller->steerInput(), 1.0f, 1e-5f);
  ASSERT_TRUE(Pointer(right->gameObject(), "up"));
  Frames(22);
  EXPECT_NEAR(truck.controller->steerInput(), 0.0f, 1e-5f);
}

class SteeringSwitch : public DrivingPanel {
 protected:
  GameObject* rig = nullptr;
  GameObject* button = nullptr;
  TruckControlSwich* swich = nullptr;
  void SetUp() override {
    DrivingPanel::SetUp();
    button = &UiElement("SteeringSwitch", {560, 300}, {90, 90});
    button->AddComponent<eng::Button>();
    // The switch sits on the truck beside the vehicle controller whose steering mode it changes.
    // The button reaches it through a binding by component and method name.
    swich = &truck.root->AddComponent<TruckControlSwich>();
    swich->switchBTN = button->GetComponent<eng::Image>();
    swich->steeringWheel = "icon_steering_wheel";
    swich->arrowBTN = "icon_arrows";
    BindClick(*button, *truck.root, "TruckControlSwich", "changeController");
    // Starting in wheel mode makes the automatic change to arrows visible.
    truck.controller->steeringWheelMode = true;
    // The camera is created after the panel's own frame and no frame follows here, so its
    // one-second delay begins inside the test.
    rig = &GameObject::Create("Main Camera");
    rig->tag = "MainCamera";
    rig->AddComponent<eng::Camera>();
    rig->AddComponent<VehicleCamera>();
    rig->SendMessage("SelectedCamera", eng::Value(eng::Ref<eng::Component>(&truck.root->transform())));
  }
  std::string Icon() const { return button->GetComponent<eng::Image>()->sprite.name; }
};

TEST_F(SteeringSwitch, TheDriveBeginsInArrowSteeringOneSecondAfterTheCameraStarts) {
  Frame();  // the camera's first frame
  // Just under a second has passed since the camera's first frame; the 0.1 s further down carries
  // the time past it.
  GameSeconds(0.95);
  EXPECT_TRUE(truck.controller->steeringWheelMode);
  EXPECT_EQ(Icon(), "");
  GameSeconds(0.1);
  EXPECT_FALSE(truck.controller->steeringWheelMode);
  EXPECT_EQ(Icon(), "icon_steering_wheel") << "the button offers the wheel";
  GameSeconds(3);
  EXPECT_FALSE(truck.controller->steeringWheelMode) << "only once";
}

TEST_F(SteeringSwitch, TheButtonTogglesBetweenWheelAndArrows) {
  // Waits until the automatic switch is over, so that it cannot undo a click made later.
  GameSeconds(1.5);
  ASSERT_FALSE(truck.controller->steeringWheelMode);
  ASSERT_TRUE(Click(*button));
  EXPECT_TRUE(truck.controller->steeringWheelMode);
  EXPECT_EQ(Icon(), "icon_arrows");
  // The arrow keeps its value of 1 through both mode changes. It reads as 0 steering in wheel mode
  // and as 1 after the next click, with no new press.
  Hold(*right, 1);
  Frames(2);
  EXPECT_NEAR(truck.controller->steerInput(), 0.0f, 1e-5f) << "the arrows do not steer in wheel mode";
  ASSERT_TRUE(Click(*button));
  EXPECT_FALSE(truck.controller->steeringWheelMode);
  EXPECT_EQ(Icon(), "icon_steering_wheel");
  Frames(2);
  EXPECT_NEAR(truck.controller->steerInput(), 1.0f, 1e-5f);

  rig->GetComponent<VehicleCamera>()->ControlSwitch();
  EXPECT_TRUE(truck.controller->steeringWheelMode) << "the camera's ControlSwitch is the same switch";
}

TEST_F(SteeringSwitch, WithoutAVehicleControllerOnlyTheIconChanges) {
  GameObject& cart = GameObject::Create("Cart");
  auto& s = cart.AddComponent<TruckControlSwich>();
  s.switchBTN = button->GetComponent<eng::Image>();
  s.steeringWheel = "icon_steering_wheel";
  s.arrowBTN = "icon_arrows";
  Frame();
  // Without a controller to ask, the switch still alternates, so it must remember the mode itself.
  // The first call means arrows and therefore shows the wheel icon.
  s.changeController();
  EXPECT_EQ(Icon(), "icon_steering_wheel");
  s.changeController();
  EXPECT_EQ(Icon(), "icon_arrows");
  // One frame has run since the camera was created, far short of the second after which it would
  // change the truck's mode.
  EXPECT_TRUE(truck.controller->steeringWheelMode) << "the other vehicle's controller is not touched";
}

class ResetAction : public DrivingTest {
 protected:
  Vehicle truck;
  VehicleCamera* chase = nullptr;
  GameObject* resetButton = nullptr;
  void SetUp() override {
    DrivingTest::SetUp();
    truck = MakeVehicle("Truck", {5, 3, 7});
    // There is no ground in this fixture, so without gravity the truck hangs where it was put and
    // height changes come from the reset.
    truck.body->useGravity = false;
    // All three angles are set, so an upright pose facing forward has to replace pitch, heading
    // and roll.
    truck.root->transform().SetEulerAngles({10, 135, 40});
    GameObject& rig = GameObject::Create("Main Camera");
    rig.AddComponent<eng::Camera>();
    chase = &rig.AddComponent<VehicleCamera>();
    resetButton = &UiElement("ResetButton", {0, 300});
    resetButton->AddComponent<eng::Button>();
    BindClick(*resetButton, rig, "VehicleCamera", "ResetJeep");
    rig.SendMessage("SelectedCamera", eng::Value(eng::Ref<eng::Component>(&truck.root->transform())));
    Frame();
  }
  void Moving(float metresPerSecond) {
    // The frame holds a physics step, in which the controller can renew its speed reading. The
    // velocity is written again afterwards because the step may have altered it.
    truck.body->SetVelocity({metresPerSecond, 0, 0});
    Frame(0.02);
    truck.body->SetVelocity({metresPerSecond, 0, 0});
  }
};

TEST_F(ResetAction, ASlowVehicleStandsUprightFacingForwardTwoUnitsHigher) {
  // The reading is three times the speed in metres per second, so 1.6 gives 4.8, just under the
  // limit of 5.
  Moving(1.6f);  // a speed reading of 4.8
  ASSERT_LT(truck.controller->speed(), 5.0f);
  const Vec3 before = truck.root->transform().GetPosition();
  ASSERT_TRUE(Click(*resetButton));
  // No frame runs between the click and this read, so the 2 units come from the reset itself and
  // not from motion.
  const Vec3 after = truck.root->transform().GetPosition();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y + 2, 1e-4f);
  EXPECT_NEAR(after.z, before.z, 1e-4f);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(truck.root->transform().GetRotation(), glm::identity<eng::Quat>())), 1.0f, 1e-5f);
  // A physics step would bring the old pose back if the body had not taken over the new one.
  Frame(0.02);
  EXPECT_NEAR(glm::dot(truck.root->transform().Forward(), Vec3(0, 0, 1)), 1.0f, 1e-3f) << "the pose holds in physics";
}

TEST_F(ResetAction, FastOrKinematicVehiclesAreLeftAlone) {
  struct Case {
    const char* what;
    float speed;
    bool kinematic;
  };
  // 1.7 m/s reads 5.1, just over the limit. The kinematic case has speed 0 and would pass the
  // speed check, so it is the kinematic flag that stops the reset.
  for (const Case c : {Case{"reading 5.1", 1.7f, false}, Case{"reading 30", 10, false}, Case{"kinematic", 0, true}}) {
    truck.body->isKinematic = c.kinematic;
    Moving(c.speed);
    // The pose is read after Moving, because its frame carries the truck along.
    const Vec3 position = truck.root->transform().GetPosition();
    const eng::Quat rotation = truck.root->transform().GetRotation();
    ASSERT_TRUE(Click(*resetButton)) << c.what;
    EXPECT_EQ(truck.root->transform().GetPosition(), position) << c.what;
    EXPECT_EQ(truck.root->transform().GetRotation(), rotation) << c.what;
  }
}

TEST_F(ResetAction, AVehicleWithoutAControllerCannotBeReset) {
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({0, 1, 0});
  crate.transform().SetEulerAngles({0, 0, 90});
  crate.AddComponent<eng::Rigidbody>().isKinematic = true;
  // Replaces the truck selected in SetUp, so the reset now acts on the crate.
  chase->SelectedCamera(&crate.transform());
  chase->ResetJeep();
  EXPECT_EQ(crate.transform().GetPosition(), Vec3(0, 1, 0));
}

class CabinWheel : public DrivingPanel {
 protected:
  GameObject* wheel = nullptr;
  SteeringWheelRotation* cabin = nullptr;
  const eng::Quat mounted = eng::QuatFromEuler({-25, 0, 0});
  void SetUp() override {
    DrivingPanel::SetUp();
    wheel = &GameObject::Create("SteeringWheel", &truck.root->transform());
    wheel->transform().SetLocalRotation(mounted);
    cabin = &truck.root->AddComponent<SteeringWheelRotation>();
    cabin->steerWheel = &wheel->transform();
    cabin->RB = truck.body;
    // At 60 frames a second the blend fraction is 120 / 60 = 2, and a fraction of 1 or more lands
    // on the target in a single frame.
    cabin->steerWheelRotateFactor = 120;  // no smoothing lag at 60 frames a second
    GameSeconds(2);                       // settle on the springs
  }
};

TEST_F(CabinWheel, FullLockAtStandstillAimsTheWheelAtThreeHundredTwentyDegrees) {
  Hold(*right, 1);
  Frames(3);
  ASSERT_NEAR(truck.controller->steerInput(), 1.0f, 1e-5f);
  EXPECT_NEAR(cabin->steerWheelAngle, 320.0f, 0.5f);
  // Multiplying on the right turns the wheel about its own tilted axis; the other order would turn
  // it about the truck's vertical axis.
  const eng::Quat expected = mounted * glm::angleAxis(glm::radians(cabin->steerWheelAngle), Vec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(wheel->transform().localRotation(), expected)), 1.0f, 1e-5f)
      << "turned about its own vertical axis after the mounting rotation";

  cabin->controlled = false;
  const eng::Quat held = wheel->transform().localRotation();
  Hold(*right, 0);
  // The input swings to full left, which would aim the wheel at -320 if it were still animated.
  Hold(*left, 1);
  Frames(10);
  EXPECT_NEAR(cabin->steerWheelAngle, 320.0f, 0.5f) << "not animated while not controlled";
  EXPECT_EQ(wheel->transform().localRotation(), held);
}

TEST_F(CabinWheel, SmoothsTowardTheTargetAtItsRate) {
  cabin->steerWheelRotateFactor = 1;
  Hold(*left, 1);
  GameSeconds(1);
  // After one second at a fraction of 1/60 a frame: 1 − (59/60)^60 of the way to −320.
  EXPECT_NEAR(cabin->steerWheelAngle, -320.0f * (1 - std::pow(59.0f / 60.0f, 60.0f)), 3.0f);
}

TEST_F(CabinWheel, WobbleGrowsWithSpeed) {
  DestroyImmediate(truck.controller);  // no driver: only the wobble moves the wheel
  // The speeds rise, so what is left of a slower wobble stays within the larger bound of the next
  // one.
  for (float metresPerSecond : {0.0f, 10.0f, 30.0f}) {
    // The bound is 0.4 degrees per km/h: 10 m/s is 36 km/h and allows 14.4 degrees, 30 m/s allows
    // 43.2, and standstill allows none.
    const float amplitude = 0.4f * metresPerSecond * 3.6f;
    // A separate weightless body supplies the speed, so the truck's own motion has no part in the
    // wobble.
    cabin->RB = &GameObject::Create("Body").AddComponent<eng::Rigidbody>();
    cabin->RB->useGravity = false;
    float largest = 0;
    std::set<float> draws;
    for (int i = 0; i < 20 * 60; ++i) {
      cabin->RB->SetVelocity({0, 0, metresPerSecond});
      Frame();
      largest = std::max(largest, std::abs(cabin->steerWheelAngle));
      // The set keeps distinct offsets, so an offset held over many frames counts once.
      draws.insert(FieldOf(*cabin, "steerwheelOffset").get<float>());
    }
    EXPECT_LE(largest, amplitude + 1e-3f) << metresPerSecond << " m/s";
    // The offsets are random, so the largest is only required to reach half the bound over 20
    // seconds.
    EXPECT_GE(largest, amplitude * 0.5f) << metresPerSecond << " m/s";
    // At standstill the amplitude is zero, so counting different offsets would say nothing.
    // Otherwise 20 seconds hold between 20 / 1 = 20 and 20 / 0.2 = 100 new offsets, plus the one
    // in force at the start.
    if (metresPerSecond > 0) {
      EXPECT_GE(draws.size(), 20u) << "a new wobble every 0.2 to 1 s";
      EXPECT_LE(draws.size(), 101u);
    }
  }
}

}  // namespace
}  // namespace drivingtest
