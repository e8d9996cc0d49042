// The driving rig from a scene file: a vehicle, its touch panel and the camera rig wired by path,
// driven with the automation requests as a finger would drive them.
#include "engine/data/JsonSceneSource.h"
#include "engine/vehicle/camera/VehicleCameraManager.h"
#include "game/driving/PedalButton.h"
#include "game/driving/VehicleCamera.h"
#include "game/driving/VehicleCameraConfig.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

class DrivingRig : public DrivingTest {
 protected:
  void SetUp() override {
    const auto content = testsupport::SourceDir() / "tests/fixtures/driving";
    engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    std::string error;
    // The scene is looked up by name, so its position in the fixture's scene list does not matter.
    ASSERT_TRUE(engine.LoadSceneNow(engine.sceneSource()->IndexOf("DrivingRig"), error)) << error;
  }
  static GameObject& At(const std::string& path) {
    GameObject* o = eng::automation::FindPath(path);
    // Throwing names the missing path in the test's failure, where a null pointer would only crash
    // the run.
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  static GameObject& Panel(const std::string& name) { return At("/Canvas/GameDriveControlls/" + name); }
  /// What the level controller does at the start of a drive: shows the chosen vehicle, hands it to the camera.
  void StartDrive() {
    GameObject& truck = At("/Truck");
    // The truck is hidden in the scene file and has to be active before the camera is told to
    // follow it.
    truck.SetActive(true);
    At("/CameraRig/MainCamera").SendMessage("SelectedCamera", eng::Value(eng::Ref<eng::Component>(&truck.transform())));
    // One frame lets the camera act on its new target before a test reads it.
    Frame();
  }
  static eng::VehicleController& Controller() { return *At("/Truck").GetComponent<eng::VehicleController>(); }
  static Vec3 TruckPosition() { return At("/Truck").transform().GetPosition(); }
  // The camera's offset from the truck, turned into the truck's own axes: negative z is behind it
  // and positive z in front, whichever way the truck is heading.
  static Vec3 CameraInTruckAxes() {
    const eng::Transform& t = At("/Truck").transform();
    return t.InverseTransformDirection(At("/CameraRig/MainCamera").transform().GetPosition() - t.GetPosition());
  }
};

TEST_F(DrivingRig, ADriveFromStartToReverse) {
  auto& chase = *At("/CameraRig/MainCamera").GetComponent<VehicleCamera>();
  // The camera's distance before any vehicle is handed over; StartDrive replaces the 6 with the
  // truck's 9.
  EXPECT_FLOAT_EQ(chase.distance, 6.0f) << "the vehicle is still hidden";
  StartDrive();
  EXPECT_FLOAT_EQ(chase.distance, 9.0f) << "the vehicle's own numbers";
  EXPECT_FLOAT_EQ(chase.height, 4.0f);
  EXPECT_EQ(At("/CameraRig/MainCamera").GetComponent<eng::VehicleCameraManager>()->target(), &At("/Truck").transform());
  EXPECT_FALSE(At("/Truck/WheelCamera").activeSelf());
  EXPECT_TRUE(Panel("GearButton/FwdDrive").activeSelf());
  EXPECT_FALSE(Panel("GearButton/BwdDrive").activeSelf());

  GameSeconds(1.1);
  EXPECT_FALSE(Controller().steeringWheelMode) << "the drive begins in arrow steering";
  // The switch shows the steering wheel while the arrows are in use, so this check and the one
  // above belong together.
  EXPECT_EQ(Panel("ControlSwitchButton").GetComponent<eng::Image>()->sprite.name, "icon_steering_wheel");

  // Throttle: a finger on the race button.
  ASSERT_TRUE(Pointer(Panel("RaceButton"), "down"));
  GameSeconds(4);
  EXPECT_GT(TruckPosition().z, 3.0f);
  EXPECT_GT(Controller().forwardSpeed(), 2.0f);
  EXPECT_GT(At("/CameraRig/MainCamera").GetComponent<eng::Camera>()->fieldOfView, 50.0f);
  EXPECT_LT(CameraInTruckAxes().z, -8.0f) << "following from behind";
  const auto& tyre = At("/Truck/Tyres/TyreRL").transform();
  const auto& hanger = At("/Truck/WheelRL").transform();
  const float travel = At("/Truck/WheelRL").GetComponent<eng::WheelCollider>()->suspensionTravel();
  // The visible tyre sits below its wheel object by the current suspension travel, along the
  // wheel's own up axis. A travel of 0.1 puts it 0.1 under the hanger.
  EXPECT_LT(glm::distance(tyre.GetPosition(), hanger.GetPosition() - hanger.Up() * travel), 1e-4f);

  // Steering with the right arrow turns the truck to the right (+X).
  const float xBefore = TruckPosition().x;
  ASSERT_TRUE(Pointer(Panel("RightArrow"), "down"));
  GameSeconds(1);
  EXPECT_NEAR(Controller().steerInput(), 1.0f, 1e-4f);
  // Compared with the position just before the press, so any sideways drift from the straight run
  // does not count.
  EXPECT_GT(TruckPosition().x, xBefore + 0.5f);
  Pointer(Panel("RightArrow"), "up");
  GameSeconds(0.5);
  EXPECT_NEAR(Controller().steerInput(), 0.0f, 1e-4f);

  // Reverse gear: the same button brakes, then backs up; the camera swings round in front.
  ASSERT_TRUE(Click(Panel("GearButton")));
  EXPECT_FALSE(Panel("GearButton/FwdDrive").activeSelf());
  EXPECT_TRUE(Panel("GearButton/BwdDrive").activeSelf());
  // Long enough for the truck to lose its forward speed first and then gather speed backwards.
  GameSeconds(10);
  EXPECT_LT(Controller().forwardSpeed(), -0.7f);
  // The sign has flipped from the earlier check, where the same offset was below -8.
  EXPECT_GT(CameraInTruckAxes().z, 7.0f) << "in front, looking along the travel";

  ASSERT_TRUE(Pointer(Panel("RaceButton"), "up"));
  GameSeconds(0.1);
  // Lifting the finger must clear the input at both ends: the value stored on the truck and the
  // one the controller uses.
  EXPECT_FLOAT_EQ(At("/Truck").GetComponent<VehicleCameraConfig>()->BrakeInputValue, 0);
  EXPECT_FLOAT_EQ(Controller().brakeInput(), 0.0f);
}

TEST_F(DrivingRig, ResetButtonRightsAStoppedTruck) {
  StartDrive();
  GameSeconds(1.5);
  GameObject& truck = At("/Truck");
  truck.transform().SetEulerAngles({0, 70, 95});  // tipped on its side, at rest
  GameSeconds(2);
  // The premise of the test: the truck must be slow when the button is pressed.
  ASSERT_LT(Controller().speed(), 5.0f);
  const Vec3 at = TruckPosition();
  ASSERT_TRUE(Click(Panel("ResetButton")));
  // Checked straight after the click, before the truck has time to fall: it is lifted by 2 from
  // where it lay.
  EXPECT_NEAR(TruckPosition().y, at.y + 2, 1e-3f);
  EXPECT_NEAR(glm::dot(truck.transform().Up(), Vec3(0, 1, 0)), 1.0f, 1e-4f);
  // The heading is reset as well. The 70 degrees of yaw are gone and the truck faces world +Z.
  EXPECT_NEAR(glm::dot(truck.transform().Forward(), Vec3(0, 0, 1)), 1.0f, 1e-4f);
  GameSeconds(3);
  EXPECT_GT(glm::dot(truck.transform().Up(), Vec3(0, 1, 0)), 0.95f) << "lands on its wheels";
}

TEST_F(DrivingRig, PassengerStopReleasesHeldPedals) {
  StartDrive();
  GameObject& left = Panel("LeftArrow");
  // The finger is never lifted in this test, so the release can only come from the message sent
  // below.
  Pointer(left, "down");
  GameSeconds(0.5);
  ASSERT_FLOAT_EQ(left.GetComponent<PedalButton>()->input, 1.0f);
  // All three pedals get the message although only the left arrow is held, so it must also do no
  // harm to a pedal at rest.
  for (const char* pedal : {"LeftArrow", "RightArrow", "Handbrake"}) Panel(pedal).SendMessage("ResetControlls");
  GameSeconds(0.5);
  EXPECT_FLOAT_EQ(left.GetComponent<PedalButton>()->input, 0.0f);
  // The time given above lets the steering settle, so the release is seen in the vehicle too and
  // not just on the button.
  EXPECT_NEAR(Controller().steerInput(), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace drivingtest
