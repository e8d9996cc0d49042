// Start-up of the gameplay scene: what survives, where the vehicle stands, which HUD shows.
#include <set>

#include "engine/core/Math.h"
#include "game/state/Keys.h"
#include "tests/game/play/GamePlayScene.h"
#include "tests/game/play/MessageProbe.h"

using namespace gameplaytest;
using eng::Vec3;

namespace {

// The crash trigger moves onto the chosen vehicle on its first frame: found through the controller.
bool CrashTriggerShown() {
  // A reference that is unset or whose object is gone counts as not shown, so callers need no
  // check of their own.
  const auto& trigger = GamePlayScene::Game().fLevelTCollider;
  return trigger && trigger->activeInHierarchy();
}

// The index is the saved SelectedVehicle value, so the order matters. Index 0 is the plain truck,
// the one for which isCargoAuto is expected to be false.
const char* const kVehicles[] = {"/Vehicles/PlainTruck", "/Vehicles/CrateTruck", "/Vehicles/FlatbedTruck",
                                 "/Vehicles/TipperTruck"};
// Must equal the number of paths above. The loops use it as their bound, so a larger value would
// read past the end of the array.
constexpr int kVehicleCount = 4;
const char* const kHud = "/Canvas/HUD";

std::string TaskRoot(int i) { return "/Tasks/Task" + std::to_string(i); }
std::string StartPoint(int i) { return "/StartPoints/Start" + std::to_string(i); }

// Compares the straight-line distance with 0.001 instead of testing for equality, which leaves
// room for float rounding, and prints both points when it fails.
void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
  EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// One row of the start-up test: the saved selection that goes in and the HUD and world that must
// come out. The flags are written out here instead of being read from the scene, so a changed
// record shows up as a failure.
struct TaskCase {
  int task;
  int vehicle;
  bool objects, photos, checkpoints, offroad;
  const char* helpLine;
  // Defaults to false, so only the row for task 5 has to give it.
  bool onFoot = false;  // the farm task: the driving controls and camera wait until the driver gets in
};

// gtest finds this by argument-dependent lookup and uses it to name the row in a failure; without
// it the parameter would be printed as raw bytes.
void PrintTo(const TaskCase& c, std::ostream* os) { *os << "task " << c.task << " vehicle " << c.vehicle; }

// GamePlayScene is already a testing::Test, so only WithParamInterface is added. TestWithParam
// would bring in a second Test base.
class TaskStartUp : public GamePlayScene, public ::testing::WithParamInterface<TaskCase> {};

}  // namespace

TEST_P(TaskStartUp, KeepsTheChosenTaskAndVehicleAndShowsTheRecordsHud) {
  const TaskCase& c = GetParam();
  // Taken before Start(), because the lines checked further down are written during start-up.
  const int64_t mark = eng::Log::Next();
  Start({{"SelectedTask", c.task}, {"SelectedVehicle", c.vehicle}, {"FreeMode", 0}});
  Frame();  // the other roots go at the end of the first frame

  // Checks that the other roots are gone, not merely hidden: Find() gives null for them. Shown()
  // would throw on a missing path, so it is used for the surviving root only.
  for (int i = 0; i < 20; ++i) {
    if (i == c.task) EXPECT_TRUE(Shown(TaskRoot(i)));
    else EXPECT_EQ(Find(TaskRoot(i)), nullptr) << TaskRoot(i) << " should be destroyed";
  }
  for (int v = 0; v < kVehicleCount; ++v) {
    if (v == c.vehicle) EXPECT_TRUE(Shown(kVehicles[v]));
    else EXPECT_EQ(Find(kVehicles[v]), nullptr) << kVehicles[v] << " should be destroyed";
  }
  // Looked up only after the second frame, when the vehicles that were not chosen have been
  // destroyed.
  eng::Transform& car = At(kVehicles[c.vehicle]).transform();
  eng::Transform& start = At(StartPoint(c.task)).transform();
  ExpectNear(car.GetPosition(), start.GetPosition(), "vehicle at the task's start");
  EXPECT_LT(glm::length(eng::EulerFromQuat(car.GetRotation()) - eng::EulerFromQuat(start.GetRotation())), 1e-2f);
  EXPECT_EQ(Game().isCargoAuto, c.vehicle != 0);

  EXPECT_EQ(Shown(std::string(kHud) + "/ObjectCounter"), c.objects);
  EXPECT_EQ(Shown(std::string(kHud) + "/PhotoCounter"), c.photos);
  EXPECT_EQ(Shown(std::string(kHud) + "/CheckpointCounter"), c.checkpoints);
  // Only tasks with objects to collect write this line; a checkpoint task without them must start
  // without it.
  EXPECT_EQ(eng::Log::Contains("StartTimer", mark), c.objects);
  EXPECT_EQ(Label(std::string(kHud) + "/HelpTextController/HelpLine"), c.helpLine);
  EXPECT_FALSE(Label(std::string(kHud) + "/ObjectivePanel/MainObjectiveText").empty());

  // Exactly one of the two worlds is visible, chosen by the record's off-road flag.
  EXPECT_EQ(Shown("/OffroadTrack"), c.offroad);
  EXPECT_EQ(Shown("/HillyEnv"), !c.offroad);
  const std::string camPos = c.offroad ? "/CameraPositions/OffroadTrackCamPos" : "/CameraPositions/HillyEnvCamPos";
  // The chase camera moves the rig behind the vehicle from its first frame, so the environment's
  // placement of the rig is checked where it happens.
  At("/GamePlayController").SendMessage("intEnvironment");
  ExpectNear(At("/CameraRig").transform().GetPosition(), At(camPos).transform().GetPosition(), "camera rig");
  EXPECT_EQ(CrashTriggerShown(), c.task == 0) << "the crash trigger belongs to task 0 only";

  EXPECT_TRUE(eng::Log::Contains("colour selected is 0", mark));
  EXPECT_TRUE(Shown(std::string(kHud) + "/HelpTextController"));
  // The start-up hides the timer HUD; a checkpoint chain shows it again as its own counter panel.
  EXPECT_EQ(Shown("/Canvas/HUD/TimerHUD"), c.checkpoints);
  // Shown() throws when a path does not exist, so a renamed or removed object fails here instead
  // of passing as hidden.
  for (const char* hidden : {"/Canvas/HUD/ParkingHUD", "/Canvas/HUD/CargoCounter",
                             "/Canvas/HUD/HelpHint", "/Canvas/Loading", "/Canvas/Flash", "/Canvas/BlackOut",
                             "/Canvas/GameCompletePanel", "/Canvas/GameOverPanel", "/Canvas/TimesUpPanel",
                             "/Canvas/OutOfFuelPanel", "/Canvas/PausePanel", "/Canvas/GameDriveControlls/Arrow",
                             "/Canvas/GameDriveControlls/Steering", "/Canvas/HUD/ControlSwitchButton/SteeringIcon",
                             "/RatingSystem/RateUsCanvas/RateUsDialogue"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(Shown("/Canvas/HUD/ControlSwitchButton/ArrowIcon"));
  // In the farm task these stay hidden until the driver gets in, so the same three paths are
  // checked for the opposite result.
  for (const char* driving : {"/Canvas/GameDriveControlls/LeftArrow", "/Canvas/GameDriveControlls/RaceButton",
                              "/CameraRig/MainCamera"})
    EXPECT_EQ(Shown(driving), !c.onFoot) << driving;
}

// The rows use each vehicle twice and each world four times, and include the first and last task.
// They range from no counter at all (tasks 6 and 9) to all three at once (task 17).
INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskStartUp,
    ::testing::Values(TaskCase{0, 0, false, false, true, false, "Follow the arrows through the checkpoints"},
                      TaskCase{1, 1, true, false, false, false, "Collect the crates along the road"},
                      TaskCase{5, 2, false, true, true, false, "Walk to a farm vehicle and get in; swap any time", true},
                      TaskCase{6, 3, false, false, false, false, "Pick up the passenger at the bus stop"},
                      TaskCase{7, 1, true, true, false, true, "Collect the boxes and photograph the ramp"},
                      TaskCase{9, 0, false, false, false, true, "Beat the rival truck to the finish line"},
                      TaskCase{17, 2, true, true, true, true, "Checkpoints, objects and photos"},
                      TaskCase{19, 3, false, false, true, true, "The final race through the checkpoints"}));

TEST_F(GamePlayScene, EveryTaskStartsOnTheGroundOfItsOwnWorldAndEveryHudPanelIsUsed) {
  // The records as a whole: every counter panel is asked for by some task, and about half the
  // tasks are played off-road, each starting inside the world it shows.
  Start();
  const TruckGamePlay& g = Game();
  ASSERT_EQ(g.Levels.size(), 20u);
  ASSERT_EQ(g.TLevels.size(), 20u);
  int objects = 0, photos = 0, checkpoints = 0, offroad = 0;
  for (size_t i = 0; i < g.Levels.size(); ++i) {
    const LevelInfoRickShaw& r = g.Levels[i];
    // Each flag adds 0 or 1, so the sums are the numbers of tasks that use each feature.
    objects += r.isObjectCollection;
    photos += r.isPhotoCaptured;
    checkpoints += r.isCheckpoint;
    offroad += r.IsOffroadTrack;
    ASSERT_TRUE(r.RickShawPosition) << "task " << i;
    // Ties record i to the object named Start i, the naming that StartPoint() and the start-up
    // test rely on.
    EXPECT_EQ(r.RickShawPosition->gameObject().Path(), StartPoint(int(i)));
    EXPECT_FALSE(r.LevelHelpText.empty()) << "task " << i;
    EXPECT_FALSE(r.ObjectiveText.empty()) << "task " << i;
    const Vec3 p = r.RickShawPosition->GetPosition();
    const Vec3 world = (r.IsOffroadTrack ? At("/OffroadTrack") : At("/HillyEnv")).transform().GetPosition();
    // Height is dropped from both points, so the limit of 300 is a distance on the ground plane
    // and a start on a hill is not counted as further away.
    EXPECT_LT(glm::length(Vec3(p.x, 0, p.z) - Vec3(world.x, 0, world.z)), 300.0f) << "task " << i << " starts outside its world";
  }
  EXPECT_GE(objects, 3);
  EXPECT_GE(photos, 3);
  EXPECT_GE(checkpoints, 3);
  // 8 to 12 of the 20 tasks is the "about half" named above; a task that changes worlds stays
  // within the limits as long as the balance holds.
  EXPECT_GE(offroad, 8);
  EXPECT_LE(offroad, 12);
  EXPECT_GE(g.FreePositions.size(), 10u);
}

TEST_F(GamePlayScene, FreeDriveStartsAtOneOfTheFirstTenSpawnPointsAndLeavesTheTasksAlone) {
  std::set<int> spawnsSeen;
  for (uint64_t s = 1; s <= 8; ++s) {
    // Launch() hands this member to the new engine, so it has to be set first. The engine that
    // SetUp() started with seed 7 is dropped.
    seed = s;
    Launch();
    const int64_t mark = eng::Log::Next();
    // A task is selected as well, to show that free mode wins: no record is taken up, no task root
    // appears and no counter is shown.
    Start({{"SelectedTask", 4}, {"SelectedVehicle", 2}, {"FreeMode", 1}});
    Frame();
    EXPECT_TRUE(Game().isFreeMode);
    EXPECT_FALSE(Game().SelectedLevelInfo.has_value());
    for (int v = 0; v < kVehicleCount; ++v) EXPECT_EQ(Find(kVehicles[v]) != nullptr, v == 2) << kVehicles[v];
    const Vec3 car = At(kVehicles[2]).transform().GetPosition();
    // Stays -1 unless the vehicle stands within 0.001 of one of Spawn0 to Spawn9, so any other
    // position stops the test at the ASSERT below.
    int spawn = -1;
    for (int b = 0; b < 10; ++b)
      if (glm::length(car - At("/FreePositions/Spawn" + std::to_string(b)).transform().GetPosition()) < 1e-3f) spawn = b;
    ASSERT_GE(spawn, 0) << "seed " << s << ": the vehicle is not on a spawn point";
    spawnsSeen.insert(spawn);

    for (int i = 0; i < 20; ++i) {
      // In a task the unused roots are destroyed; here all 20 must still exist and merely be
      // hidden. The ASSERT comes first because Shown() needs an existing object.
      ASSERT_NE(Find(TaskRoot(i)), nullptr) << "free drive destroys no task root";
      EXPECT_FALSE(Shown(TaskRoot(i)));
    }
    for (const char* hud : {"/Canvas/HUD/ObjectCounter", "/Canvas/HUD/PhotoCounter", "/Canvas/HUD/CheckpointCounter"})
      EXPECT_FALSE(Shown(hud));
    EXPECT_EQ(Label("/Canvas/HUD/HelpTextController/HelpLine"), "");
    EXPECT_FALSE(eng::Log::Contains("StartTimer", mark));
    // The worlds and the camera rig keep their scene state.
    EXPECT_TRUE(Shown("/HillyEnv"));
    EXPECT_FALSE(Shown("/OffroadTrack"));
    EXPECT_LT(glm::length(At("/CameraRig").transform().GetPosition() - car), 30.0f)
        << "no environment placement: the chase camera takes the rig straight to the vehicle";
    EXPECT_FALSE(CrashTriggerShown());
  }
  // The set keeps distinct indices only, so a fixed spawn point would leave it at size 1 after
  // eight launches.
  EXPECT_GE(spawnsSeen.size(), 2u) << "the spawn point is drawn, not fixed";
}

TEST_F(GamePlayScene, FreeDriveAfterTaskZeroStillShowsTheCrashTrigger) {
  // The trigger depends on the saved task even in free mode: with task 0 it shows, while the test
  // above, with task 4, expects it hidden.
  Start({{"SelectedTask", 0}, {"FreeMode", 1}});
  EXPECT_TRUE(CrashTriggerShown());
}

TEST_F(GamePlayScene, TheCameraRigIsToldWhichVehicleToFollow) {
  // The list is a function-local static shared by the whole process, so whatever an earlier test
  // recorded has to be cleared first.
  MessageProbe::Heard().clear();
  Load({{"SelectedTask", 2}, {"SelectedVehicle", 3}});
  // Load() is used instead of Start() so that the probe is in place before the first frame, during
  // which the controller's start-up sends this message.
  At("/CameraRig").AddComponent<MessageProbe>();
  Frame();
  EXPECT_EQ(MessageProbe::Heard(), std::vector<std::string>{"SelectedCamera /Vehicles/TipperTruck"});
}

TEST_F(GamePlayScene, GearAndRaceButtonsTalkToTheVehicleInPlay) {
  Start({{"SelectedTask", 2}, {"SelectedVehicle", 1}});
  At("/Vehicles/CrateTruck").AddComponent<MessageProbe>();
  MessageProbe::Heard().clear();
  auto& events = *eng::EventSystem::current();
  ASSERT_TRUE(Tap("/Canvas/GameDriveControlls/GearButton"));
  // The race button acts on press and on release, so the two events are delivered separately; a
  // tap is enough for the gear button.
  ASSERT_TRUE(events.Deliver(At("/Canvas/GameDriveControlls/RaceButton"), eng::EventTriggerType::PointerDown));
  ASSERT_TRUE(events.Deliver(At("/Canvas/GameDriveControlls/RaceButton"), eng::EventTriggerType::PointerUp));
  EXPECT_EQ(MessageProbe::Heard(), (std::vector<std::string>{"ToggleGear", "RaceDidPressed", "RaceDidUnPressed"}));
}

TEST_F(GamePlayScene, ControlSwitchAlternatesBetweenWheelAndArrowsAndTheIconOffersTheOtherMode) {
  Start({{"SelectedTask", 1}});
  const std::string button = "/Canvas/HUD/ControlSwitchButton";
  struct State {
    bool arrow, steering, arrowIcon, steeringIcon;
  };
  // One row per press. The scene starts with neither control shown and with the arrow icon up, so
  // the first press brings the wheel, the second the arrows, and the third must match the first
  // again.
  const State afterPress[] = {{false, true, true, false}, {true, false, false, true}, {false, true, true, false}};
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(Tap(button)) << "press " << press;
    const State& s = afterPress[press];
    EXPECT_EQ(Shown("/Canvas/GameDriveControlls/Arrow"), s.arrow) << "press " << press;
    EXPECT_EQ(Shown("/Canvas/GameDriveControlls/Steering"), s.steering) << "press " << press;
    EXPECT_EQ(Shown(button + "/ArrowIcon"), s.arrowIcon) << "press " << press;
    EXPECT_EQ(Shown(button + "/SteeringIcon"), s.steeringIcon) << "press " << press;
  }
}

TEST_F(GamePlayScene, TheCameraHintComesAfterTenSecondsUntilTheCameraButtonIsUsed) {
  Start({{"SelectedTask", 2}});
  // 9.9 s and then 0.2 s more put one check on each side of the ten-second mark.
  GameSeconds(9.9);
  EXPECT_FALSE(Shown("/Canvas/HUD/HelpHint"));
  GameSeconds(0.2);
  EXPECT_TRUE(Shown("/Canvas/HUD/HelpHint"));

  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap("/Canvas/HUD/CameraButton"));
  EXPECT_FALSE(Shown("/Canvas/HUD/HelpHint"));
  EXPECT_EQ(Pref(std::string(keys::FirstTimeHelp)), 11);
  EXPECT_EQ(CountLines(mark, "Camera Click"), 1);

  // Once used, the hint never comes back, in this scene or the next.
  ASSERT_TRUE(Tap("/Canvas/HUD/CameraButton"));
  EXPECT_EQ(CountLines(mark, "Camera Click"), 2);
  // The new run uses the same data directory, so the key stored by the first tap is still there
  // and keeps the hint away for the 11 s that follow.
  Launch();
  Start({{"SelectedTask", 2}});
  GameSeconds(11);
  EXPECT_FALSE(Shown("/Canvas/HUD/HelpHint"));
}

TEST_F(GamePlayScene, TheHintWaitsOnGameTime) {
  Start({{"SelectedTask", 2}});
  eng::Time::SetTimeScale(0.5f);
  // Plain frames, because GameSeconds() stops after as many frames as scale 1 would need:
  // GameSeconds(6) would end at about 3 s of game time here. The second loop adds 4.5 s, 10.5 s in
  // all.
  for (int i = 0; i < 60 * 12; ++i) Frame();  // 12 s of real time, 6 s of game time
  EXPECT_FALSE(Shown("/Canvas/HUD/HelpHint"));
  for (int i = 0; i < 60 * 9; ++i) Frame();
  EXPECT_TRUE(Shown("/Canvas/HUD/HelpHint"));
}

TEST_F(GamePlayScene, CargoGroupOfTheTaskIsShownWithItsIconAndCounted) {
  // Task 1 carries group 1 (barrels, three of them) on every cargo vehicle.
  Start({{"SelectedTask", 1}, {"SelectedVehicle", 3}});
  Game().initRickShawAssets();
  const std::string cargo = "/Vehicles/TipperTruck/Cargo";
  EXPECT_FALSE(Shown(cargo + "/Crates"));
  EXPECT_TRUE(Shown(cargo + "/Barrels"));
  EXPECT_FALSE(Shown(cargo + "/Sacks"));
  // Reads each icon's own flag, so the result does not depend on whether the counter panel above
  // it is shown. Only the icon with the group's index, 1, may be on.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(At("/Canvas/HUD/CargoCounter/CargoIcons/Icon" + std::to_string(k)).activeSelf(), k == 1) << "icon " << k;
  EXPECT_EQ(Label("/Canvas/HUD/CargoCounter/TargetText"), "3 / 3");
  EXPECT_EQ(Game().maxtarget, 3);
}

TEST_F(GamePlayScene, EveryVehicleCarriesItsCargoGroupsFirst) {
  for (int v = 0; v < kVehicleCount; ++v) {
    // Start-up destroys the vehicles that were not chosen, so each one needs a run of its own.
    Launch();
    Start({{"SelectedTask", 0}, {"SelectedVehicle", v}});
    eng::Transform& car = At(kVehicles[v]).transform();
    ASSERT_GE(car.childCount(), 1);
    // Pins the groups to child index 0: putting another child in front of "Cargo" on a vehicle
    // fails here.
    eng::Transform& groups = *car.GetChild(0);
    EXPECT_EQ(groups.gameObject().name, "Cargo") << kVehicles[v];
    ASSERT_EQ(groups.childCount(), 3) << kVehicles[v];
    for (int k = 0; k < groups.childCount(); ++k) EXPECT_GE(groups.GetChild(k)->childCount(), 3) << kVehicles[v] << " group " << k;
    ASSERT_NE(Find(std::string(kVehicles[v]) + "/Wheels/WheelFL"), nullptr);
  }
}

TEST_F(GamePlayScene, ThePlainVehicleHidesTheCargoCounter) {
  Start({{"SelectedTask", 0}, {"SelectedVehicle", 0}});
  // Turned on by hand, since the panel is already hidden after start-up and the check below would
  // otherwise prove nothing.
  At("/Canvas/HUD/CargoCounter").SetActive(true);
  Game().initRickShawAssets();
  EXPECT_FALSE(Shown("/Canvas/HUD/CargoCounter"));
  // The cargo is counted for the plain truck too; only the panel that would show it is hidden.
  EXPECT_EQ(Label("/Canvas/HUD/CargoCounter/TargetText"), "4 / 4");
}
