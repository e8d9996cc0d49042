// The farm task of the real scene: the driver starts on foot among three parked work vehicles,
// walks with the keys, and only the vehicle entered takes the pedals, the camera and the HUD;
// the parked ones (and the chosen truck waiting behind them) stay put and count for no target.
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/VehicleCamera.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;
using eng::Vec3;

namespace {

const std::string kTask = "/Tasks/Task5";
const std::string kFarm = kTask + "/Farm";
const std::string kCanvas = kTask + "/FarmCanvas";
const std::string kDude = kFarm + "/Dude";
const std::string kPanel = "/Canvas/GameDriveControlls/";
const char* kKinds[] = {"TractorTrolley", "Harvester", "Tractor"};
const char* kIcons[] = {"TractorTralliIcon", "HarvestIcon", "TractorIcon"};
const char* kGauges[] = {"TractorTralliFuel", "ThresherFuel", "TractorFuel"};
const std::string kChosen = "/Vehicles/CrateTruck";

std::string Vehicle(int i) { return kFarm + "/Vehicles/" + kKinds[i]; }

class FarmTask : public GamePlayScene {
 protected:
  void SetUp() override {
    GamePlayScene::SetUp();
    Start({{"SelectedTask", 5}, {"SelectedVehicle", 1}});
    GameSeconds(1.5);  // the vehicles settle on their springs
  }
  static Vec3 Pos(const std::string& path) { return At(path).transform().GetPosition(); }
  static bool Press(const std::string& path, bool down) {
    return eng::EventSystem::current()->Deliver(At(path), down ? eng::EventTriggerType::PointerDown
                                                               : eng::EventTriggerType::PointerUp);
  }
  void Key(eng::KeyCode k, bool down) { eng::InputSystem::Current()->FeedKey(k, down); }
  /// Where everything that can be driven stands now.
  std::vector<Vec3> Parked() {
    std::vector<Vec3> out;
    for (int i = 0; i < 3; ++i) out.push_back(Pos(Vehicle(i)));
    out.push_back(Pos(kChosen));
    return out;
  }
  /// Stands the driver beside vehicle `i` and waits for the reach check to offer it, then gets in.
  void GetInto(int i) {
    At(kDude).transform().SetPosition(Pos(Vehicle(i)) + Vec3(3, 0, 0));
    GameSeconds(1.1);
    ASSERT_TRUE(Shown(kCanvas + "/GetInButton"));
    ASSERT_TRUE(Tap(kCanvas + "/GetInButton"));
    Frame();
  }
  void Race(double seconds) {
    ASSERT_TRUE(Press(kPanel + "RaceButton", true));
    GameSeconds(seconds);
    Press(kPanel + "RaceButton", false);
  }
};

float Moved(Vec3 a, Vec3 b) { return glm::length(a - b); }

TEST_F(FarmTask, OnlyTheVehicleEnteredTakesTheControlsTheCameraAndTheHud) {
  EXPECT_TRUE(Shown(kDude));
  EXPECT_TRUE(Shown(kCanvas + "/JoyStick"));
  EXPECT_FALSE(Shown("/CameraRig")) << "the driving camera waits until the driver gets in";
  EXPECT_FALSE(Shown("/Canvas/GameDriveControlls"));
  EXPECT_FALSE(Shown(kCanvas + "/GetInButton")) << "nothing is within reach of the start";
  EXPECT_EQ(Label("/Canvas/HUD/HelpTextController/HelpLine"), "Walk to a farm vehicle and get in; swap any time");

  // The keys walk the driver; none of the vehicles moves with them.
  std::vector<Vec3> parked = Parked();
  const Vec3 from = Pos(kDude);
  Key(eng::KeyCode::W, true);
  GameSeconds(2);
  Key(eng::KeyCode::W, false);
  Frame(2);
  EXPECT_GT(Moved(Pos(kDude), from), 4.0f) << "walked with W";
  for (size_t k = 0; k < parked.size(); ++k) EXPECT_LT(Moved(Parked()[k], parked[k]), 0.05f) << k;

  GetInto(1);
  EXPECT_FALSE(Shown(kDude));
  EXPECT_TRUE(Shown("/CameraRig"));
  EXPECT_TRUE(Shown(kPanel + "RaceButton"));
  EXPECT_TRUE(Shown(Vehicle(1) + "/HarvestMan"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Shown(kCanvas + "/" + kIcons[i]), i == 1) << kIcons[i];
    EXPECT_EQ(Shown(kCanvas + "/" + kGauges[i]), i == 1) << kGauges[i];
  }

  // The race button drives the harvester alone; the camera and the speedometer follow it.
  parked = Parked();
  Race(3);
  const std::vector<Vec3> now = Parked();
  EXPECT_GT(Moved(now[1], parked[1]), 3.0f) << "the harvester drove off";
  for (size_t k : {0u, 2u, 3u}) EXPECT_LT(Moved(now[k], parked[k]), 0.05f) << "vehicle " << k << " is parked";
  EXPECT_LT(glm::distance(Pos("/CameraRig"), now[1]), 25.0f) << "the chase camera is on the harvester";
  EXPECT_NE(Label(kPanel + "Speedometer/SpeedText"), "0 km/h");
  const float fuel = At(kCanvas + "/ThresherFuel/Fill").GetComponent<eng::Image>()->fillAmount();
  EXPECT_LT(fuel, 1.0f) << "the harvester burns fuel while driven";
  EXPECT_GT(fuel, 0.9f);

  // Out again: the driver stands at its get-out point, and it stays where it was left.
  ASSERT_TRUE(Press(kPanel + "Handbrake", true));  // to a stop first
  GameSeconds(4);
  Press(kPanel + "Handbrake", false);
  ASSERT_TRUE(Tap(kCanvas + "/GetOutButton"));
  Frame();
  EXPECT_TRUE(Shown(kDude));
  EXPECT_LT(glm::distance(Pos(kDude), Pos(Vehicle(1) + "/GetOutPoint")), 0.01f);

  EXPECT_FALSE(Shown(kCanvas + "/HarvestIcon"));
  EXPECT_FALSE(Shown(Vehicle(1) + "/HarvestMan"));
  GameSeconds(2);
  const Vec3 left = Pos(Vehicle(1));
  Key(eng::KeyCode::W, true);
  GameSeconds(1);
  Key(eng::KeyCode::W, false);
  EXPECT_LT(Moved(Pos(Vehicle(1)), left), 0.05f) << "a vehicle left behind does not drive with the keys";

  // Into the tractor: now it alone answers the race button, with its own figure and gauge.
  GetInto(2);
  EXPECT_TRUE(Shown(Vehicle(2) + "/TractorMan"));
  EXPECT_TRUE(Shown(kCanvas + "/TractorFuel"));
  EXPECT_FALSE(Shown(kCanvas + "/ThresherFuel"));
  parked = Parked();
  Race(2);
  EXPECT_GT(Moved(Pos(Vehicle(2)), parked[2]), 2.0f);
  EXPECT_LT(Moved(Pos(Vehicle(1)), parked[1]), 0.05f);
  EXPECT_LT(Moved(Pos(Vehicle(0)), parked[0]), 0.05f);
}

TEST_F(FarmTask, AParkedVehicleInACheckpointDoesNotTakeIt) {
  const std::string first = kTask + "/Checkpoints/Checkpoint1";
  ASSERT_TRUE(Shown(first));
  At(first).transform().SetPosition(Pos(Vehicle(0)));  // the checkpoint dropped over the parked trolley
  GameSeconds(1);
  EXPECT_TRUE(Find(first) && Shown(first)) << "a parked vehicle took the checkpoint";
  EXPECT_EQ(Label("/Canvas/HUD/CheckpointCounter/CountText"), "0 / 4");

  // The same drop over the vehicle being driven takes it.
  GetInto(0);
  At(first).transform().SetPosition(Pos(Vehicle(1)));
  GameSeconds(0.2);
  At(first).transform().SetPosition(Pos(Vehicle(0)));
  GameSeconds(1);
  EXPECT_FALSE(Find(first)) << "the driven trolley took the checkpoint";
  EXPECT_EQ(Label("/Canvas/HUD/CheckpointCounter/CountText"), "1 / 4");
}

TEST_F(FarmTask, TheSteeringModeChosenOnTheHudCarriesIntoEachVehicleEntered) {
  ASSERT_TRUE(Tap("/Canvas/HUD/ControlSwitchButton"));  // to the on-screen wheel, while still on foot
  Frame();
  GetInto(1);
  auto& harvester = *At(Vehicle(1)).GetComponent<eng::VehicleController>();
  EXPECT_TRUE(harvester.steeringWheelMode) << "the wheel steers the harvester";
  EXPECT_TRUE(Shown(kPanel + "Steering"));
  ASSERT_TRUE(Tap("/Canvas/HUD/ControlSwitchButton"));  // back to the arrows, while driving
  Frame();
  EXPECT_FALSE(harvester.steeringWheelMode);
  ASSERT_TRUE(Tap(kCanvas + "/GetOutButton"));
  GetInto(2);
  EXPECT_FALSE(At(Vehicle(2)).GetComponent<eng::VehicleController>()->steeringWheelMode) << "arrows in the tractor too";
}

TEST_F(FarmTask, TheAutopilotWalksToTheNearestVehicleGetsInAndFinishesTheTask) {
  auto& pilot = eng::GameObject::Create("Pilot").AddComponent<eng::Autopilot>();
  pilot.walker = &At(kDude);
  pilot.walkView = &At(kDude + "/FootCamera").transform();
  pilot.getInButton = &At(kCanvas + "/GetInButton");
  for (int i = 0; i < 3; ++i) pilot.walkTo.push_back(At(Vehicle(i)).GetComponent<eng::VehicleController>());
  pilot.raceButton = &At(kPanel + "RaceButton");
  pilot.gearButton = &At(kPanel + "GearButton");
  pilot.leftButton = &At(kPanel + "LeftArrow");
  pilot.rightButton = &At(kPanel + "RightArrow");
  for (int i = 1; i <= 4; ++i) pilot.waypoints.push_back(Pos(kTask + "/Checkpoints/Checkpoint" + std::to_string(i)));
  pilot.waypoints.push_back(Pos(kTask + "/Photos/PhotoPoint1"));

  // The photo's slow motion stretches the last leg; the complete panel ends the drive.
  for (int i = 0; i < 150 * 60 && !pilot.done() && !Shown("/Canvas/GameCompletePanel"); ++i) Frame();
  EXPECT_EQ(pilot.vehicle.get(), At(Vehicle(0)).GetComponent<eng::VehicleController>()) << "the nearest: the trolley tractor";
  EXPECT_FALSE(Shown(kDude));
  EXPECT_EQ(pilot.reached(), 5);
  GameSeconds(2);
  EXPECT_TRUE(Shown("/Canvas/GameCompletePanel"));
  EXPECT_EQ(Label("/Canvas/HUD/CheckpointCounter/CountText"), "4 / 4");
}

TEST_F(FarmTask, TheWheatSellerWalksTheVergeAndIsSentBackAtTheBoundary) {
  const std::string seller = kFarm + "/WheatSeller";
  const Vec3 start = Pos(kFarm + "/SellerStart");
  const int64_t mark = eng::Log::Next();
  GameSeconds(5);
  EXPECT_GT(Moved(Pos(seller), start), 5.0f) << "walking";
  bool back = false;
  for (int i = 0; i < 60 * 60 && !back; ++i) {
    Frame();
    back = LineOf(mark, "Boundry  Boundary") >= 0;
  }
  ASSERT_TRUE(back) << "never reached the boundary";
  EXPECT_LT(Moved(Pos(seller), start), 0.5f) << "put back at its start";
}

}  // namespace
