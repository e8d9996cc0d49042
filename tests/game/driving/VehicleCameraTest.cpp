// The chase camera: following, field of view with speed, swinging round while backing up, roll
// with drift, and the vehicle's own distance and height.
#include "engine/vehicle/camera/VehicleCameraManager.h"
#include "game/driving/VehicleCamera.h"
#include "game/driving/VehicleCameraConfig.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

class ChaseCamera : public DrivingTest {
 protected:
  GameObject* rig = nullptr;
  VehicleCamera* chase = nullptr;
  eng::Camera* camera = nullptr;
  GameObject* car = nullptr;
  eng::Rigidbody* body = nullptr;

  void SetUp() override {
    DrivingTest::SetUp();
    rig = &GameObject::Create("Main Camera");
    rig->tag = "MainCamera";
    camera = &rig->AddComponent<eng::Camera>();
    chase = &rig->AddComponent<VehicleCamera>();
    // The rig is parked far from where the cars are made, so an untouched position is easy to tell
    // from a followed one.
    rig->transform().SetPosition({30, 20, 30});
  }
  /// A free-floating body (no gravity, no ground) so its velocity stays as set.
  void MakeCar(Vec3 at = {0, 1, 0}, float yaw = 0) {
    car = &GameObject::Create("Car");
    car->transform().SetPosition(at);
    car->transform().SetEulerAngles({0, yaw, 0});
    body = &car->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    car->AddComponent<eng::BoxCollider>().size = Vec3(2, 1, 4);
  }
  /// As the level controller hands the selected vehicle over.
  int Select(GameObject& vehicle) {
    // The message carries the vehicle's transform as a component reference. The result is the
    // number of receivers, which the first test checks.
    return rig->SendMessage("SelectedCamera", eng::Value(eng::Ref<eng::Component>(&vehicle.transform())));
  }
  /// The car's velocity in its own axes, kept every frame.
  void Drive(Vec3 local, double seconds) {
    // The small margin keeps rounding in the summed frame times from adding one frame too many.
    const double end = eng::Time::time() + seconds - 1e-9;
    while (eng::Time::time() < end) {
      // The velocity is written before each frame, so nothing that happens in a physics step can
      // wear it down over a long drive.
      body->SetVelocity(car->transform().TransformDirection(local));
      Frame();
    }
  }
  Vec3 CameraFromCar() const { return rig->transform().GetPosition() - car->transform().GetPosition(); }
  // This yaw is left in the engine's own range; a test that needs it signed folds it with
  // DeltaAngle, as the roll below already does.
  float CameraYaw() const { return rig->transform().GetEulerAngles().y; }
  float CameraRoll() const { return eng::DeltaAngle(0, rig->transform().GetEulerAngles().z); }
};

TEST_F(ChaseCamera, IdleUntilAVehicleIsSelectedThenSettlesBehindIt) {
  MakeCar({5, 1, 5}, 90);
  Frames(30);
  EXPECT_EQ(rig->transform().GetPosition(), Vec3(30, 20, 30)) << "no vehicle yet";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);

  EXPECT_EQ(Select(*car), 1);
  EXPECT_EQ(chase->playerCar.get(), &car->transform());
  Frame();
  EXPECT_NE(rig->transform().GetPosition(), Vec3(30, 20, 30));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f) << "at standstill";
  // The camera eases into place, so it gets ten seconds to come within a thousandth of a unit.
  GameSeconds(10);
  const Vec3 offset = CameraFromCar();
  EXPECT_NEAR(offset.x, -6.0f, 1e-3f) << "6 units behind a car facing +X";
  EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
  EXPECT_NEAR(offset.y, 2.0f, 1e-3f);
  // The look point lies 0.75 above the car's origin. Both vectors have unit length, so a dot
  // product of 1 means that they point the same way.
  const Vec3 toLookPoint = glm::normalize(car->transform().GetPosition() + Vec3(0, 0.75f, 0) - rig->transform().GetPosition());
  EXPECT_NEAR(glm::dot(rig->transform().Forward(), toLookPoint), 1.0f, 1e-5f) << "looks just above the pivot";
  EXPECT_NEAR(CameraRoll(), 0.0f, 1e-3f);
}

TEST_F(ChaseCamera, FieldOfViewWidensWithSpeedUpToFiftyMetresPerSecond) {
  MakeCar();
  Select(*car);
  // The expected value is 50 + 0.4 × speed, capped at 70: 25 m/s gives 60, while 50 and 80 both
  // give 70. The sign does not matter, so -25 also gives 60.
  const std::pair<float, float> cases[] = {{0, 50}, {25, 60}, {50, 70}, {80, 70}, {-25, 60}};
  for (auto [speed, fov] : cases) {
    body->SetVelocity({0, 0, speed});
    // A single frame is enough for each case, because the field of view follows the speed without
    // smoothing.
    Frame();
    EXPECT_NEAR(camera->fieldOfView, fov, 1e-3f) << speed << " m/s";
  }
}

TEST_F(ChaseCamera, SwingsInFrontOnlyWhenBackingFasterThanTwoThirdsOfAMetrePerSecond) {
  MakeCar();
  Select(*car);
  GameSeconds(5);
  ASSERT_NEAR(CameraFromCar().z, -6.0f, 1e-3f);

  Drive({0, 0, -0.6f}, 5);
  EXPECT_NEAR(CameraFromCar().z, -6.0f, 1e-2f) << "slow reversing keeps the camera behind";

  Drive({0, 0, -1.0f}, 1.0 / 60);
  // A frame closes 3/60 of the remaining angle, so the first one covers 180 × 3 / 60 = 9 degrees
  // of the half turn.
  EXPECT_NEAR(eng::DeltaAngle(0, CameraYaw()), 180.0f * 3 / 60, 1e-2f) << "one frame of the swing";
  Drive({0, 0, -1.0f}, 5);
  EXPECT_NEAR(CameraFromCar().z, 6.0f, 1e-2f) << "in front, looking along the travel";
  // The camera looks slightly down, 1.25 units over a distance of 6, so the dot product settles
  // near 0.98 and needs the wide tolerance.
  EXPECT_NEAR(glm::dot(rig->transform().Forward(), Vec3(0, 0, -1)), 1.0f, 0.05f);

  Drive({0, 0, 0}, 5);
  EXPECT_NEAR(CameraFromCar().z, -6.0f, 1e-2f) << "back behind once stopped";
}

struct DriftCase {
  float sideways;  // m/s along the car's right axis
  float tilt;      // settled smoothed drift
  float roll;      // applied camera roll
};
// Lets the test framework print a readable case instead of the raw bytes of the struct.
void PrintTo(const DriftCase& c, std::ostream* os) { *os << "sideways " << c.sideways; }
class ChaseDrift : public ChaseCamera, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(ChaseDrift, RollFollowsDriftButNeverPassesTenDegrees) {
  const DriftCase& c = GetParam();
  // The car is turned 30 degrees, so drift measured along world axes instead of the car's own
  // would give other numbers.
  MakeCar({0, 1, 0}, 30);
  Select(*car);
  float largest = 0;
  const double end = eng::Time::time() + 6;
  while (eng::Time::time() < end) {
    // Driving one frame at a time lets the roll be sampled on its way as well as at rest, so a
    // brief overshoot past 10 would be caught.
    Drive({c.sideways, 0, 0}, 1.0 / 60);
    largest = std::max(largest, std::abs(CameraRoll()));
  }
  EXPECT_NEAR(FieldOf(*chase, "tiltAngle").get<float>(), c.tilt, 0.01f);
  EXPECT_NEAR(CameraRoll(), c.roll, 0.01f);
  EXPECT_LE(largest, 10.0f + 1e-3f);
}

// The tilt opposes the sideways speed and stops at 35, and the roll is that tilt limited to 10. So
// 50 m/s gives -35 and -10, 4 m/s passes both limits unchanged as -4, and -12 m/s gives a tilt of
// 12 but a roll of 10.
INSTANTIATE_TEST_SUITE_P(Sideways, ChaseDrift,
                         ::testing::Values(DriftCase{50, -35, -10}, DriftCase{-50, 35, 10}, DriftCase{4, -4, -4},
                                           DriftCase{-12, 12, 10}));

TEST_F(ChaseCamera, WithoutARigidBodyNothingMoves) {
  GameObject& statue = GameObject::Create("Statue");
  // The statue is selected like a car but has no body to read a speed from. The field of view
  // therefore stays at 60 instead of dropping to the 50 of a car at rest.
  Select(statue);
  Frames(30);
  EXPECT_EQ(rig->transform().GetPosition(), Vec3(30, 20, 30));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(ChaseCamera, TheVehiclesConfigSetsDistanceAndHeightWhenEnabled) {
  MakeCar();
  // The config is added while the car is inactive, so it is not enabled yet and the camera keeps
  // its own 6 and 2.
  car->SetActive(false);
  car->AddComponent<VehicleCameraConfig>();
  EXPECT_FLOAT_EQ(chase->distance, 6.0f);
  EXPECT_FLOAT_EQ(chase->height, 2.0f);

  // Activation enables the config, which hands over its default 10 and 5 at once, with no frame in
  // between.
  car->SetActive(true);
  EXPECT_FLOAT_EQ(chase->distance, 10.0f);
  EXPECT_FLOAT_EQ(chase->height, 5.0f);
  Select(*car);
  GameSeconds(10);
  EXPECT_NEAR(CameraFromCar().z, -10.0f, 1e-3f);
  EXPECT_NEAR(CameraFromCar().y, 5.0f, 1e-3f);

  // A second vehicle with its own numbers takes over when shown.
  GameObject& bus = GameObject::Create("Bus");
  // The bus stays inactive until its numbers are set; enabling happens once, and it would
  // otherwise pass on the defaults.
  bus.SetActive(false);
  auto& config = bus.AddComponent<VehicleCameraConfig>();
  config.distance = 14;
  config.height = 7;
  bus.SetActive(true);
  EXPECT_FLOAT_EQ(chase->distance, 14.0f);
  EXPECT_FLOAT_EQ(chase->height, 7.0f);
}

TEST_F(ChaseCamera, HandOverNeedsAMainCameraWithTheChaseCamera) {
  MakeCar();
  rig->SetActive(false);
  auto& config = car->AddComponent<VehicleCameraConfig>();
  // Bringing the camera back does not repeat the hand-over, which happens when the config is
  // enabled.
  rig->SetActive(true);
  EXPECT_FLOAT_EQ(chase->distance, 6.0f) << "no main camera when the config was enabled";

  GameObject& other = GameObject::Create("Other Camera");
  other.tag = "MainCamera";
  other.AddComponent<eng::Camera>();
  // Dropping the tag leaves the other camera as the main one, so the hand-over finds a camera
  // without the chase component.
  rig->tag = "Untagged";
  config.SetEnabled(false);
  // Switching the config off and on triggers the hand-over again.
  config.SetEnabled(true);
  EXPECT_FLOAT_EQ(chase->distance, 6.0f) << "the main camera has no chase camera";
}

TEST_F(ChaseCamera, SelectionAlsoTargetsTheCameraManager) {
  auto& manager = rig->AddComponent<eng::VehicleCameraManager>();
  MakeCar();
  // The same selection message that feeds the chase camera also sets the manager's target and puts
  // it in Chase mode, and the chase camera stays enabled beside it.
  Select(*car);
  EXPECT_EQ(manager.target(), &car->transform());
  EXPECT_EQ(manager.cameraMode(), eng::VehicleCameraManager::Chase);
  EXPECT_TRUE(chase->enabled());
}

}  // namespace
}  // namespace drivingtest
