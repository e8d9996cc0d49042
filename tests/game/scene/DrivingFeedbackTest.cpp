// What the driver is shown and feels: the speedometer and the gear letters follow the vehicle actually
// driven (km/h of its speed, "D" forward and "R" backward whichever control drives it), the brake and
// reversing lamps, the guide arrow to the task's target, the HUD boxes that have nothing to say, and
// a crash's bounce, sound and shake.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/BusSoundController.h"
#include "game/driving/CameraShake.h"
#include "game/play/GuideArrow.h"
#include "engine/ui/Text.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;

namespace {

const std::string kGear = "/Canvas/GameDriveControlls/GearButton/";
const std::string kSpeed = "/Canvas/GameDriveControlls/Speedometer/SpeedText";
const std::string kTruck = "/Vehicles/PlainTruck";
const std::string kBrakeLamps = kTruck + "/Body/Shell/BrakeLights";
const std::string kReverseLamps = kTruck + "/Body/Shell/ReverseLights";

class DrivingFeedbackTest : public GamePlayScene {
 protected:
  /// The number the speedometer shows; fails the test on a label that is not "<n> km/h".
  static int Kmh() {
    const std::string text = Label(kSpeed);
    const auto space = text.find(' ');
    EXPECT_NE(space, std::string::npos) << text;
    EXPECT_EQ(text.substr(space + 1), "km/h") << text;
    return std::stoi(text.substr(0, space));
  }
};

TEST_F(DrivingFeedbackTest, SpeedAndGearFollowTheDirectionDriven) {
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 1}});
  GameSeconds(1.5);
  auto& car = *At("/Vehicles/PlainTruck").GetComponent<eng::VehicleController>();
  auto& body = *At("/Vehicles/PlainTruck").GetComponent<eng::Rigidbody>();
  EXPECT_EQ(Label(kSpeed), "0 km/h");
  EXPECT_TRUE(Shown(kGear + "FwdDrive"));
  EXPECT_FALSE(Shown(kGear + "BwdDrive"));

  // The keyboard's way of driving: gas forward, then a held brake that stops and backs up.
  car.inputMode = eng::VehicleInputMode::Script;
  for (int i = 0; i < 4 * 60; ++i) {
    car.Drive(0, 1, 0);
    Frame();
  }
  const float forward = glm::length(body.velocity());
  ASSERT_GT(forward, 8.0f);
  EXPECT_NEAR(Kmh(), forward * 3.6f, 1.5f);
  EXPECT_GT(Kmh(), 30);
  EXPECT_TRUE(Shown(kGear + "FwdDrive"));
  EXPECT_FALSE(Shown(kGear + "BwdDrive"));
  EXPECT_FALSE(Shown(kBrakeLamps));
  EXPECT_FALSE(Shown(kReverseLamps));
  car.Drive(0, 0, 1);
  Frame(3);
  EXPECT_TRUE(Shown(kBrakeLamps)) << "braking at speed";
  EXPECT_FALSE(Shown(kReverseLamps));

  for (int i = 0; i < 9 * 60; ++i) {
    car.Drive(0, 0, 1);
    Frame();
  }
  ASSERT_LT(car.forwardSpeed(), -2.0f) << "the held brake should be backing the truck up";
  EXPECT_NEAR(Kmh(), glm::length(body.velocity()) * 3.6f, 1.5f);
  EXPECT_GT(Kmh(), 7);
  EXPECT_FALSE(Shown(kGear + "FwdDrive")) << "the gear box still says D while the truck drives backward";
  EXPECT_TRUE(Shown(kGear + "BwdDrive"));
  EXPECT_TRUE(Shown(kReverseLamps));
  EXPECT_FALSE(Shown(kBrakeLamps)) << "backing up under power is not braking";

  // Stopped again, the letters show the gear the gear button has set: still drive.
  for (int i = 0; i < 6 * 60; ++i) {
    car.Drive(0, 0, 0, true);
    Frame();
  }
  EXPECT_EQ(Label(kSpeed), "0 km/h");
  EXPECT_TRUE(Shown(kGear + "FwdDrive"));
  EXPECT_FALSE(Shown(kGear + "BwdDrive"));
  EXPECT_FALSE(Shown(kBrakeLamps)) << "standing on the handbrake";
}

TEST_F(DrivingFeedbackTest, BoxesWithNothingToSayStayHidden) {
  const std::string objective = "/Canvas/HUD/ObjectivePanel", help = "/Canvas/HUD/HelpTextController";
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 1}});
  Frame(2);
  EXPECT_FALSE(Shown(objective));
  EXPECT_FALSE(Shown(help));
  // A line arriving later brings its box back.
  At(help + "/HelpLine").GetComponent<eng::Text>()->text = "Drop to the Destination ";
  Frame();
  EXPECT_TRUE(Shown(help));
  EXPECT_FALSE(Shown(objective));

  Launch();
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 0}});
  Frame(2);
  EXPECT_TRUE(Shown(objective));
  EXPECT_TRUE(Shown(help));
}

TEST_F(DrivingFeedbackTest, ACrashBouncesSoundsAndShakesTheCamera) {
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 1}});
  GameSeconds(1.5);
  eng::GameObject& truck = At(kTruck);
  auto& car = *truck.GetComponent<eng::VehicleController>();
  auto& body = *truck.GetComponent<eng::Rigidbody>();
  car.inputMode = eng::VehicleInputMode::Script;
  CameraShake* shake = CameraShake::Main();
  ASSERT_NE(shake, nullptr) << "the chase camera has no shake";

  // Rolling at the east barrier (its face 1 m inside the ground's edge at x = 400), nose first.
  struct Hit {
    float speed;
    bool crash;
  };
  for (const Hit& h : {Hit{2.0f, false}, Hit{15.0f, true}}) {
    eng::RaycastHit ground;
    ASSERT_TRUE(eng::Physics::Raycast(eng::Vec3(390, 300, 60), eng::Vec3(0, -1, 0), ground, 400));
    truck.transform().SetPositionAndRotation(ground.point + eng::Vec3(0, 0.3f, 0), eng::QuatFromEuler(eng::Vec3(0, 90, 0)));
    body.SetAngularVelocity(eng::Vec3(0));
    body.SetVelocity(eng::Vec3(h.speed, 0, 0));
    GameSeconds(0.1);
    const int64_t since = eng::Log::Next();
    bool shaken = false, backed = false, sounded = false;
    for (int i = 0; i < 90; ++i) {
      car.Drive(0, 0, 0);
      if (i < 5) body.SetVelocity(eng::Vec3(h.speed, body.velocity().y, 0));  // keep it at the test speed until it hits
      Frame();
      shaken |= glm::length(shake->offset()) > 0.05f;
      backed |= car.forwardSpeed() < -2.0f;
      auto* sound = truck.GetComponent<BusSoundController>();
      sounded |= sound && sound->hitSource && sound->hitSource->isPlaying();
    }
    bool logged = false;
    for (const std::string& line : LogSince(since)) logged |= line.rfind("Crash at ", 0) == 0;
    EXPECT_EQ(logged, h.crash) << h.speed << " m/s";
    EXPECT_EQ(shaken, h.crash) << h.speed << " m/s";
    EXPECT_EQ(backed, h.crash) << h.speed << " m/s: bounced back off the barrier";
    EXPECT_EQ(sounded, h.crash) << h.speed << " m/s";
    if (h.crash) {
      // The logged impact is the speed towards the contact point: most of the 15 m/s on a nose-first hit.
      int impact = 0;
      for (const std::string& line : LogSince(since))
        if (std::sscanf(line.c_str(), "Crash at %d m/s", &impact) == 1) break;
      EXPECT_GE(impact, 10);
      EXPECT_LE(impact, 15);
    }
  }
  // The shake dies away.
  GameSeconds(1.5);
  EXPECT_LT(glm::length(shake->offset()), 0.01f);
}

}  // namespace

namespace {

/// The arrow's turn on the screen, degrees in (−180, 180], positive anticlockwise.
float ArrowTurn() {
  const float z = GamePlayScene::At("/Canvas/GameDriveControlls/GuideArrow/Pointer").transform().GetLocalEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST_F(DrivingFeedbackTest, TheGuideArrowPointsAtTheChainsTargetShownNow) {
  const std::string arrow = "/Canvas/GameDriveControlls/GuideArrow";
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 0}});
  GameSeconds(3);
  eng::GameObject& truck = At(kTruck);
  ASSERT_TRUE(Shown(arrow + "/Pointer"));
  const std::string first = "/Tasks/Task0/Checkpoints/Checkpoint1";
  EXPECT_EQ(At(arrow).GetComponent<GuideArrow>()->currentTarget(), &At(first));

  // Stand 40 m short of the checkpoint and turn the truck: ahead, off to the right, behind on the left.
  const eng::Vec3 goal = At(first).transform().GetPosition();
  struct Turn {
    float truckYaw;  // relative to the direction of the checkpoint
    float arrow;     // expected arrow turn on the screen
  };
  for (const Turn& t : {Turn{0, 0}, Turn{-90, -90}, Turn{90, 90}, Turn{-150, -150}}) {
    const eng::Vec3 from = goal + eng::Vec3(0, 0, -40);
    truck.transform().SetPositionAndRotation(from + eng::Vec3(0, 0.2f, 0), eng::QuatFromEuler(eng::Vec3(0, t.truckYaw, 0)));
    Frame();
    EXPECT_NEAR(ArrowTurn(), t.arrow, 3.0f) << "truck turned " << t.truckYaw;
    EXPECT_EQ(Label(arrow + "/DistanceText"), "40 m");
  }
  // Through the checkpoint: the arrow moves on to the next one.
  truck.transform().SetPosition(goal + eng::Vec3(0, 0.2f, 0));
  GameSeconds(0.5);
  EXPECT_EQ(At(arrow).GetComponent<GuideArrow>()->currentTarget(), &At("/Tasks/Task0/Checkpoints/Checkpoint2"));
}

TEST_F(DrivingFeedbackTest, TheGuideArrowHidesInFreeDrive) {
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 1}});
  GameSeconds(3);
  EXPECT_FALSE(Shown("/Canvas/GameDriveControlls/GuideArrow/Pointer"));
  EXPECT_FALSE(Shown("/Canvas/GameDriveControlls/GuideArrow/DistanceText"));
}

}  // namespace
