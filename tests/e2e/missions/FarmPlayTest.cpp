// The farm task played through the real executable from the task list: the driver starts on
// foot, the autopilot walks to the nearest work vehicle and gets in with the get-in button,
// drives it, gets out, walks to another, gets in and drives that one through the task's targets
// to the complete panel. The vehicles not being driven never move.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/driving/DriveSession.h"

namespace {

using namespace e2edrive;
using namespace std::chrono_literals;

const std::string kTask = "/Tasks/Task5";
const std::string kFarm = kTask + "/Farm";
const std::string kCanvas = kTask + "/FarmCanvas";
const std::string kDude = kFarm + "/Dude";
const std::string kTrolley = kFarm + "/Vehicles/TractorTrolley";
const std::string kHarvester = kFarm + "/Vehicles/Harvester";
const std::string kTractor = kFarm + "/Vehicles/Tractor";
const std::string kChosen = "/Vehicles/CrateTruck";

float Moved(Vec3 a, Vec3 b) { return glm::length(a - b); }

eng::OnFootRemote OnFoot(std::vector<std::string> vehicles) {
  eng::OnFootRemote r;
  r.walker = kDude;
  r.view = kDude + "/FootCamera";
  r.getInButton = kCanvas + "/GetInButton";
  r.vehicles = std::move(vehicles);
  return r;
}

TEST(FarmPlay, WalkGetInDriveSwapVehiclesAndFinishTheTask) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.SetPref("TotalCoins", 0);
  game.SetPref("lockFrom", 5);
  game.SetPref("1Vehicle0", 1);
  // From the menu: the showroom's second truck, then task 5 of the task list.
  game.Ok({{"op", "load"}, {"scene", "MainMenu"}});
  game.Frames(2);
  for (const char* tap : {"/Canvas/MainMenuPanel/PlayButton", "/Canvas/BusSelection/NextVehicle",
                          "/Canvas/BusSelection/SelectButton", "/Canvas/LevelSelection/FirstPanel/Task5",
                          "/Canvas/LevelSelection/PlayButton"}) {
    ASSERT_TRUE(game.Ok({{"op", "click"}, {"path", tap}}).value("handled", false)) << tap;
    game.Frames(2);
  }
  game.GameSeconds(1.5);  // the loading panel's wait
  ASSERT_EQ(game.Ok({{"op", "scene"}})["name"], "GamePlay");
  game.Frames(2);
  const int64_t mark = game.LogMark();

  EXPECT_TRUE(game.Shown(kDude));
  EXPECT_FALSE(game.Shown("/CameraRig"));
  EXPECT_FALSE(game.Shown(kDrive));
  EXPECT_EQ(game.Label("/Canvas/HUD/ObjectivePanel/MainObjectiveText"),
            "Get in a farm vehicle, pass every checkpoint and photograph the old farmhouse.");
  game.GameSeconds(1);
  const Vec3 harvesterAt = game.Position(kHarvester), tractorAt = game.Position(kTractor),
             chosenAt = game.Position(kChosen);

  // Walk to the nearest vehicle, get in and drive it 14 m up the road.
  const Vec3 trolleyAt = game.Position(kTrolley);
  const Vec3 ahead = trolleyAt + eng::QuatFromEuler([&] {
                       const json r = game.Object(kTrolley).at("rotation");
                       return Vec3(r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>());
                     }()) * Vec3(0, 0, 14);
  const eng::AutopilotResult first =
      game.DrivePath(kTrolley, {ahead}, OnFoot({kTrolley, kHarvester, kTractor}));
  ASSERT_TRUE(first.error.empty()) << first.error;
  EXPECT_EQ(first.vehicle, kTrolley) << "the nearest vehicle";
  EXPECT_TRUE(first.arrived);
  EXPECT_FALSE(game.Shown(kDude));
  EXPECT_TRUE(game.Shown("/CameraRig"));
  EXPECT_TRUE(game.Shown(kCanvas + "/TractorTralliIcon"));
  EXPECT_TRUE(game.Shown(kTrolley + "/TractorTralliMan"));
  EXPECT_GT(Moved(game.Position(kTrolley), trolleyAt), 10.0f);
  EXPECT_LT(Moved(game.Position(kHarvester), harvesterAt), 0.1f);
  EXPECT_LT(Moved(game.Position(kTractor), tractorAt), 0.1f);
  EXPECT_LT(Moved(game.Position(kChosen), chosenAt), 0.1f);

  // Out again, beside the cab.
  EXPECT_TRUE(game.Ok({{"op", "click"}, {"path", kCanvas + "/GetOutButton"}}).value("handled", false));
  game.Frames(1);
  EXPECT_TRUE(game.Shown(kDude));
  EXPECT_FALSE(game.Shown("/CameraRig"));
  EXPECT_LT(Moved(game.Position(kDude), game.Position(kTrolley + "/GetOutPoint")), 0.5f);
  EXPECT_FALSE(game.Shown(kCanvas + "/TractorTralliIcon"));

  // Over to the harvester, and through the task's targets with it.
  const eng::OnFootResult walk = game.Board(OnFoot({kHarvester}));
  ASSERT_TRUE(walk.boarded) << walk.error;
  EXPECT_TRUE(game.Shown(kCanvas + "/HarvestIcon"));
  EXPECT_TRUE(game.Shown(kCanvas + "/ThresherFuel"));
  const Vec3 trolleyLeft = game.Position(kTrolley);

  const std::vector<Target> chain = TaskChain(game, 5);
  ASSERT_EQ(chain.size(), 5u);
  std::vector<Vec3> points;
  for (const Target& t : chain) points.push_back(t.position);
  const eng::AutopilotResult drive = game.DrivePath(kHarvester, points, OnFoot({kHarvester}));
  ASSERT_TRUE(drive.error.empty()) << drive.error;
  EXPECT_EQ(drive.vehicle, kHarvester) << "already in the cab: nothing to walk";
  EXPECT_EQ(drive.reached, 5);
  game.GameSeconds(2);
  EXPECT_TRUE(game.Shown("/Canvas/GameCompletePanel")) << "the harvester's drive finished the task";
  for (const Target& t : chain) EXPECT_FALSE(game.Exists(t.path)) << t.path << " was never taken";
  EXPECT_EQ(game.Label("/Canvas/HUD/CheckpointCounter/CountText"), "4 / 4");
  EXPECT_EQ(game.PrefInt("lockFrom"), 6);
  EXPECT_LT(Moved(game.Position(kTrolley), trolleyLeft), 0.1f) << "the trolley stayed where it was left";
  EXPECT_LT(Moved(game.Position(kTractor), tractorAt), 0.1f);
  EXPECT_EQ(game.ErrorsSince(mark), std::vector<std::string>{});

  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

}  // namespace
