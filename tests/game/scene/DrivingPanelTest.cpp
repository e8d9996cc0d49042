// The driving panel of the real scene wired to the vehicle in play: each pedal, the race and gear
// buttons, the steering-mode switch and the on-screen wheel, the camera and reset buttons, and the
// chase camera taking the vehicle's own distance and height.
#include "engine/input/InputSystem.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/camera/VehicleCameraManager.h"
#include "game/driving/VehicleCamera.h"
#include "game/driving/VehicleCameraConfig.h"
#include "engine/ui/Image.h"
#include "game/driving/BusSoundController.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;
using eng::Vec2;
using eng::Vec3;

namespace {

const std::string kPanel = "/Canvas/GameDriveControlls/";

class DrivingPanel : public GamePlayScene, public ::testing::WithParamInterface<int> {
 protected:
  std::string vehicle;
  void SetUp() override {
    GamePlayScene::SetUp();
    const char* names[] = {"PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"};
    vehicle = std::string("/Vehicles/") + names[GetParam()];
    Start({{"SelectedTask", 1}, {"SelectedVehicle", GetParam()}});
    GameSeconds(1.2);  // the chase camera's first steering switch comes after a second
  }
  eng::VehicleController& Controller() { return *At(vehicle).GetComponent<eng::VehicleController>(); }
  static bool Press(const std::string& name, bool down) {
    return eng::EventSystem::current()->Deliver(At(kPanel + name),
                                                down ? eng::EventTriggerType::PointerDown : eng::EventTriggerType::PointerUp);
  }
  /// A finger on the screen, in screen pixels.
  static void Finger(eng::PointerInput::Kind kind, Vec2 at) {
    eng::EventSystem::current()->ProcessPointer(eng::PointerInput::kMouse, kind, at);
  }
};

TEST_P(DrivingPanel, EachControlReachesTheVehicleInPlay) {
  eng::VehicleController& c = Controller();
  ASSERT_TRUE(c.isActiveAndEnabled());

  struct PedalCase {
    const char* pedal;
    float steer;
    bool handbrake;
    float boost;
  };
  for (const PedalCase& p : {PedalCase{"LeftArrow", -1, false, 1}, PedalCase{"RightArrow", 1, false, 1},
                             PedalCase{"Handbrake", 0, true, 1}, PedalCase{"Boost", 0, false, 1.5f}}) {
    ASSERT_TRUE(Press(p.pedal, true)) << p.pedal;
    GameSeconds(0.5);
    EXPECT_NEAR(c.steerInput(), p.steer, 1e-4f) << p.pedal;
    EXPECT_EQ(c.handbrakeInput(), p.handbrake) << p.pedal;
    EXPECT_FLOAT_EQ(c.boostInput(), p.boost) << p.pedal;
    Press(p.pedal, false);
    GameSeconds(0.5);
  }

  // The race button is gas in drive; after the gear button it brakes, and the lit letter follows.
  ASSERT_TRUE(Press("RaceButton", true));
  Frame(2);
  EXPECT_FLOAT_EQ(c.gasInput(), 1.0f);
  EXPECT_TRUE(Shown(kPanel + "GearButton/FwdDrive"));
  EXPECT_FALSE(Shown(kPanel + "GearButton/BwdDrive"));
  ASSERT_TRUE(Tap(kPanel + "GearButton"));
  Frame(2);
  EXPECT_FLOAT_EQ(c.gasInput(), 0.0f);
  EXPECT_FLOAT_EQ(c.brakeInput(), 1.0f);
  EXPECT_FALSE(Shown(kPanel + "GearButton/FwdDrive"));
  EXPECT_TRUE(Shown(kPanel + "GearButton/BwdDrive"));
  Press("RaceButton", false);
  Tap(kPanel + "GearButton");
  GameSeconds(3);

  // The drive began with the arrows; the switch shows the wheel, which then steers.
  const auto& icon = *At("/Canvas/HUD/ControlSwitchButton/SwitchIcon").GetComponent<eng::Image>();
  EXPECT_FALSE(c.steeringWheelMode);
  EXPECT_EQ(icon.sprite.name, "icon_steering_wheel");
  ASSERT_TRUE(Tap("/Canvas/HUD/ControlSwitchButton"));
  EXPECT_TRUE(c.steeringWheelMode);
  EXPECT_EQ(icon.sprite.name, "icon_arrows");
  ASSERT_TRUE(Shown(kPanel + "Steering"));
  auto& rim = *At(kPanel + "Steering/Rim").GetComponent<eng::RectTransform>();
  const Vec2 centre = rim.GetScreenCenter();
  const float r = rim.GetScreenRect().height * 0.4f;
  Finger(eng::PointerInput::Kind::Down, centre + Vec2(0, -r));  // the top of the wheel (screen y grows down)
  Finger(eng::PointerInput::Kind::Move, centre + Vec2(r * 0.7f, -r * 0.7f));
  Finger(eng::PointerInput::Kind::Move, centre + Vec2(r, 0));  // a quarter turn clockwise
  Frame(2);
  EXPECT_NEAR(c.steerInput(), 0.5f, 0.02f) << "90 of the wheel's 180 degrees to the right";
  Finger(eng::PointerInput::Kind::Up, centre + Vec2(r, 0));
  GameSeconds(1);
  EXPECT_NEAR(c.steerInput(), 0.0f, 1e-4f) << "the wheel springs back";
  ASSERT_TRUE(Tap("/Canvas/HUD/ControlSwitchButton"));
  EXPECT_FALSE(c.steeringWheelMode);
  EXPECT_EQ(icon.sprite.name, "icon_steering_wheel");

  // The body's hit sound is ready on the vehicle, not playing.
  const auto* hits = At(vehicle).GetComponent<BusSoundController>();
  ASSERT_NE(hits, nullptr);
  ASSERT_TRUE(hits->hitSource);
  ASSERT_TRUE(hits->hitSource->clip);
  EXPECT_EQ(hits->hitSource->clip->name(), "hit");
  EXPECT_FALSE(hits->hitSource->isPlaying());
  EXPECT_FALSE(Shown(kPanel + "Steering"));
}

TEST_P(DrivingPanel, TheChaseCameraTakesTheVehiclesNumbersAndTheHudButtonsActOnIt) {
  const auto& config = *At(vehicle).GetComponent<VehicleCameraConfig>();
  const auto& chase = *At("/CameraRig").GetComponent<VehicleCamera>();
  EXPECT_FLOAT_EQ(chase.distance, config.distance);
  EXPECT_FLOAT_EQ(chase.height, config.height);
  EXPECT_EQ(chase.playerCar.get(), &At(vehicle).transform());

  auto& manager = *At("/CameraRig").GetComponent<eng::VehicleCameraManager>();
  ASSERT_TRUE(Tap("/Canvas/HUD/CameraButton"));
  EXPECT_EQ(manager.cameraMode(), int(eng::VehicleCameraManager::Orbit));
  EXPECT_TRUE(eng::Log::Contains("Camera Click"));
  // On to the driver's seat, with the body's shell hidden and its colliders kept, then beside a
  // wheel, and round to the chase view again.
  ASSERT_TRUE(Tap("/Canvas/HUD/CameraButton"));
  EXPECT_EQ(manager.cameraMode(), int(eng::VehicleCameraManager::Cockpit));
  EXPECT_FALSE(Shown(vehicle + "/Body/Shell"));
  EXPECT_TRUE(Shown(vehicle + "/Body"));
  EXPECT_TRUE(Shown(vehicle + "/Cockpit/SteeringColumn/SteeringWheel"));
  EXPECT_EQ(At("/CameraRig").transform().GetPosition(), At(vehicle + "/Cockpit/CockpitView").transform().GetPosition());
  ASSERT_TRUE(Tap("/Canvas/HUD/CameraButton"));
  EXPECT_EQ(manager.cameraMode(), int(eng::VehicleCameraManager::Wheel));
  EXPECT_TRUE(Shown(vehicle + "/Body/Shell"));
  ASSERT_TRUE(Tap("/Canvas/HUD/CameraButton"));
  EXPECT_EQ(manager.cameraMode(), int(eng::VehicleCameraManager::Chase));

  // The wheel models sit on their wheels' suspension.
  for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    const std::string wheel = vehicle + "/Wheels/" + w;
    Vec3 centre;
    eng::Quat spin;
    At(wheel).GetComponent<eng::WheelCollider>()->GetWorldPose(centre, spin);
    EXPECT_LT(glm::distance(At(wheel + "/Model").transform().GetPosition(), centre), 0.01f) << w;
  }

  // Reset: a vehicle that landed on its roof and stopped stands upright again, two units up.
  eng::Transform& t = At(vehicle).transform();
  t.SetPositionAndRotation(t.GetPosition() + Vec3(0, 3, 0), eng::QuatFromEuler({0, 30, 175}));
  GameSeconds(4);
  ASSERT_LT(t.Up().y, -0.5f) << "it lies on its roof";
  const Vec3 at = t.GetPosition();
  ASSERT_TRUE(Tap("/Canvas/HUD/ResetButton"));
  EXPECT_NEAR(t.GetPosition().y, at.y + 2, 1e-3f);
  EXPECT_NEAR(t.Up().y, 1.0f, 1e-4f);
  GameSeconds(3);
  EXPECT_GT(t.Up().y, 0.99f) << "it lands on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, DrivingPanel, ::testing::Range(0, 4));

}  // namespace
