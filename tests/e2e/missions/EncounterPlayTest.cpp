// The passenger, race and police tasks played through the real executable: the autopilot drives
// the level's own route with the on-screen controls, the pickup boards the passenger, the rival
// and the police car are driven by the car AI, and each way of losing ends with the failure panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/driving/DriveSession.h"

namespace {

using namespace e2edrive;

const std::string kComplete = "/Canvas/GameCompletePanel";
const std::string kGameOver = "/Canvas/GameOverPanel";

std::string Root(int task) { return "/Tasks/Task" + std::to_string(task); }

/// The task's Route points in order.
std::vector<Vec3> Route(DriveSession& game, int task) {
  std::vector<Vec3> out;
  for (int i = 0; game.Exists(Root(task) + "/Route/P" + std::to_string(i)); ++i)
    out.push_back(game.Position(Root(task) + "/Route/P" + std::to_string(i)));
  return out;
}

float Flat(Vec3 a, Vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// The direction marker a marked place made on its first frame ("" while it has none).
std::string MarkerOf(DriveSession& game, const std::string& place) {
  const json m = game.Get(place + "/MapIcon", "MapPoint", "MapPointMidPointInstance");
  return m.is_object() ? m.value("ref", "") : "";
}

struct Passenger {
  int task;
  int vehicle;
};
void PrintTo(const Passenger& p, std::ostream* os) { *os << "task " << p.task << " with vehicle " << p.vehicle; }

class PassengerPlay : public ::testing::TestWithParam<Passenger> {};

TEST_P(PassengerPlay, WaitAtThePickupBoardTheRiderAndDriveToTheDropOff) {
  const Passenger& c = GetParam();
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.SetPref("TotalCoins", 0);
  game.StartTask(c.task, c.vehicle);
  const int64_t mark = game.LogMark();
  const std::string place = Root(c.task) + "/PickupPlace";
  EXPECT_FALSE(game.Shown(Root(c.task) + "/Destination")) << "the drop-off waits for the pickup";
  EXPECT_TRUE(game.Shown(Root(c.task) + "/Boarding/Passenger"));

  const std::vector<Vec3> route = Route(game, c.task);
  const Vec3 pickup = game.Position(place);
  size_t split = 0;
  while (split < route.size() && Flat(route[split], pickup) > 1) ++split;
  ASSERT_LT(split, route.size()) << "the route passes the pickup";
  const std::vector<Vec3> toPickup(route.begin(), route.begin() + long(split) + 1);
  const std::vector<Vec3> toDrop(route.begin() + long(split) + 1, route.end());

  // The pickup is farther than the marker's 40 m: its pin points the way from 40 m out (from the
  // frame after the one that made it).
  game.Frames(2);
  const std::string marker = MarkerOf(game, place);
  ASSERT_NE(marker, "") << "the pickup made its direction marker";
  EXPECT_TRUE(game.Shown(marker));
  EXPECT_TRUE(game.Get(marker, "SpriteRenderer", "enabled").get<bool>());
  EXPECT_NEAR(glm::distance(game.Position(marker), game.Position(VehiclePath(c.vehicle))), 40, 0.5);
  EXPECT_FALSE(game.Get(place + "/MapIcon", "SpriteRenderer", "enabled").get<bool>()) << "the far place's own pin waits";

  eng::AutopilotResult drive = game.Drive(c.vehicle, toPickup);
  ASSERT_TRUE(drive.arrived) << drive.error;
  EXPECT_TRUE(game.Get(place + "/MapIcon", "SpriteRenderer", "enabled").get<bool>()) << "at the place its own pin shows";
  const int64_t boarding = game.LogMark();
  game.GameSeconds(4.2);  // 101 steps of 0.04 s in the bay
  EXPECT_TRUE(game.Shown(Root(c.task) + "/Boarding/PickCamera")) << "the boarding scene runs under its own camera";
  EXPECT_FALSE(game.Shown("/CameraRig"));
  EXPECT_FALSE(game.Shown(kDrive)) << "no driving during the boarding";
  EXPECT_EQ(game.Label("/Canvas/HUD/HelpTextController/HelpLine"), "Drop to the Destination ");
  EXPECT_TRUE(game.Get(VehiclePath(c.vehicle), "Rigidbody", "isKinematic").get<bool>());
  game.GameSeconds(11);
  EXPECT_TRUE(game.Shown(Root(c.task) + "/Destination"));
  EXPECT_TRUE(game.Shown(kDrive));
  EXPECT_TRUE(game.Shown("/CameraRig"));
  EXPECT_TRUE(game.Shown("/AutoPassenger"));
  EXPECT_FALSE(game.Shown(place));
  EXPECT_FALSE(game.Get(VehiclePath(c.vehicle), "Rigidbody", "isKinematic").get<bool>());
  // The pickup place went with its marker; the drop-off now points the way.
  EXPECT_FALSE(game.Shown(marker));
  bool removed = false;
  const json log = game.Ok({{"op", "log"}, {"since", boarding}});
  for (const json& l : log["lines"]) removed |= l["text"] == "script was removed";
  EXPECT_TRUE(removed);
  const std::string dropMarker = MarkerOf(game, Root(c.task) + "/Destination");
  ASSERT_NE(dropMarker, "");
  EXPECT_TRUE(game.Shown(dropMarker));

  drive = game.Drive(c.vehicle, toDrop);
  ASSERT_TRUE(drive.error.empty()) << drive.error;
  game.GameSeconds(2);
  EXPECT_TRUE(game.Shown(kComplete));
  EXPECT_EQ(game.Label(kComplete + "/Window/EarnedCoinText"), "500");
  EXPECT_EQ(game.PrefInt("TotalCoins"), 500);
  EXPECT_EQ(game.ErrorsSince(mark), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tasks, PassengerPlay, ::testing::Values(Passenger{6, 0}, Passenger{15, 2}),
                         [](const ::testing::TestParamInfo<Passenger>& i) { return "Task" + std::to_string(i.param.task); });

TEST(RacePlay, TheAutopilotBeatsTheRivalToTheLine) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.SetPref("lockFrom", 9);
  game.StartTask(9, 1);
  const std::string rival = Root(9) + "/Rival";
  const Vec3 rivalStart = game.Position(rival);
  std::vector<Vec3> route = Route(game, 9);
  ASSERT_GE(route.size(), 3u);
  // Stop 12 m short of the line, lined up with the road's last stretch, then cross under the race button.
  const Vec3 finish = route.back();
  const Vec3 before = route[route.size() - 2];
  route.back() = finish - glm::normalize(finish - before) * 12.0f;
  const eng::AutopilotResult drive = game.Drive(1, route);
  ASSERT_TRUE(drive.error.empty()) << drive.error;
  ASSERT_TRUE(drive.arrived);
  EXPECT_GT(Flat(game.Position(rival), rivalStart), 50) << "the rival races too";
  EXPECT_GT(Flat(game.Position(rival), finish), Flat(game.Position(VehiclePath(1)), finish)) << "and is behind";
  // The last stretch under the race button in forward gear (the autopilot brakes in reverse):
  // crossing the line decides at once.
  if (!game.Shown(kDrive + "/GearButton/FwdDrive")) game.Ok({{"op", "click"}, {"path", kDrive + "/GearButton"}});
  ASSERT_TRUE(game.Shown(kDrive + "/GearButton/FwdDrive"));
  ASSERT_TRUE(game.Pointer(kDrive + "/RaceButton", "down"));
  for (int i = 0; i < 60 && !game.Shown(kComplete); ++i) game.Frames(10);
  game.Pointer(kDrive + "/RaceButton", "up");
  EXPECT_TRUE(game.Shown(kComplete));
  EXPECT_FALSE(game.Shown(kGameOver));
  EXPECT_EQ(game.PrefInt("lockFrom"), 10);
}

TEST(RacePlay, ARivalFirstOverTheLineLosesTheRace) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(9, 0);
  for (int i = 0; i < 200 && !game.Shown(kGameOver); ++i) game.Frames(60);
  EXPECT_TRUE(game.Shown(kGameOver)) << "the rival crossed first";
  EXPECT_FALSE(game.Shown(kComplete));
  EXPECT_LT(Flat(game.Position(Root(9) + "/Rival"), game.Position(Root(9) + "/FinishLine")), 12);
}

TEST(PolicePlay, OutrunningThePoliceToTheGarageCompletesTheTask) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(12, 3);
  const Vec3 policeStart = game.Position(Root(12) + "/PoliceCar");
  std::vector<Vec3> points;
  for (const Target& t : TaskChain(game, 12)) points.push_back(t.position);
  ASSERT_EQ(points.size(), 2u);
  const eng::AutopilotResult drive = game.Drive(3, points);
  ASSERT_TRUE(drive.error.empty()) << drive.error;
  game.GameSeconds(2);
  EXPECT_TRUE(game.Shown(kComplete));
  EXPECT_FALSE(game.Shown(kGameOver));
  EXPECT_GT(Flat(game.Position(Root(12) + "/PoliceCar"), policeStart), 40) << "the police gave chase";
}

TEST(PolicePlay, WaitingForThePoliceEndsTheTaskWhenTheyTouch) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(12, 0);
  for (int i = 0; i < 60 && !game.Shown(kGameOver); ++i) game.Frames(60);
  EXPECT_TRUE(game.Shown(kGameOver));
  EXPECT_LT(Flat(game.Position(Root(12) + "/PoliceCar"), game.Position(VehiclePath(0))), 7) << "caught by contact";
}

TEST(PolicePlay, TheStraightLinePoliceCarClosesInAndEndsTheTaskWhenItReaches) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(12, 2);
  // The car-AI police car is held back, so only the straight-line one is after the player.
  game.Ok({{"op", "set"}, {"path", Root(12) + "/PoliceCar"}, {"component", "CarAIControl"}, {"field", "enabled"}, {"value", false}});
  const std::string jeep = Root(12) + "/PoliceJeep";
  const Vec3 start = game.Position(jeep);
  const float gap = glm::distance(start, game.Position(VehiclePath(2)));
  EXPECT_GT(gap, 80);
  game.GameSeconds(0.3);
  EXPECT_LT(glm::distance(game.Position(jeep), start), 0.01f) << "no target for the first 0.5 s";
  game.GameSeconds(2.2);
  const float moved = glm::distance(game.Position(jeep), start);
  EXPECT_NEAR(moved, 2.0f * 6.0f, 1.5f) << "6 m/s from 0.5 s on";
  EXPECT_NEAR(glm::distance(game.Position(jeep), game.Position(VehiclePath(2))), gap - moved, 0.5f) << "straight at the player";
  for (int i = 0; i < 60 && !game.Shown(kGameOver); ++i) game.Frames(30);
  EXPECT_TRUE(game.Shown(kGameOver));
  EXPECT_LT(glm::distance(game.Position(jeep), game.Position(VehiclePath(2))), 6) << "caught by the jeep";
}

TEST(TrafficPlay, TheTrafficTaskArmsTheVehicleAndATrafficCrashEndsIt) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(16, 2);
  EXPECT_TRUE(game.Get(VehiclePath(2), "AvoidFromTrafficScript", "IsTrafficAvoidCheck").get<bool>());
  const Vec3 trafficStart = game.Position(Root(16) + "/Traffic0");
  game.GameSeconds(5);
  EXPECT_GT(Flat(game.Position(Root(16) + "/Traffic0"), trafficStart), 30) << "the traffic drives round its loop";
  // Parked on the road, the vehicle is run into by the traffic coming round again.
  for (int i = 0; i < 300 && !game.Shown(kGameOver); ++i) game.Frames(60);
  EXPECT_TRUE(game.Shown(kGameOver));
  const Vec3 at = game.Position(VehiclePath(2));
  EXPECT_LT(std::min(Flat(at, game.Position(Root(16) + "/Traffic0")), Flat(at, game.Position(Root(16) + "/Traffic1"))), 8)
      << "run into by a traffic truck";
}

TEST(TrafficPlay, ElsewhereTrafficContactIsNotArmed) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(0, 2);
  EXPECT_FALSE(game.Get(VehiclePath(2), "AvoidFromTrafficScript", "IsTrafficAvoidCheck").get<bool>());
  EXPECT_FALSE(game.Exists(Root(16) + "/Traffic0")) << "only the chosen task's objects are kept";
}

TEST(GroundPlay, DrivingAtTheEdgeOfTheWorldEndsAgainstItsBarrier) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(6, 0);
  // West along the cross road to its end and on toward the hill world's western edge (x = -400),
  // through the pickup bay without stopping; then flat out at the edge.
  const eng::AutopilotResult drive =
      game.Drive(0, {{0, 0, -9.1f}, {-60, 0, 1.7f}, {-120, 0, 10.9f}, {-180, 0, 10.1f}, {-240, 0, 0}, {-340, 0, 0}});
  ASSERT_TRUE(drive.arrived) << drive.error << " at " << drive.position.x << ", " << drive.position.z;
  if (!game.Shown(kDrive + "/GearButton/FwdDrive")) game.Ok({{"op", "click"}, {"path", kDrive + "/GearButton"}});
  const int64_t mark = game.LogMark();
  ASSERT_TRUE(game.Pointer(kDrive + "/RaceButton", "down"));
  float westmost = 0, lowest = 1e9f;
  for (int i = 0; i < 60; ++i) {
    game.Frames(10);
    const Vec3 at = game.Position(VehiclePath(0));
    westmost = std::min(westmost, at.x);
    lowest = std::min(lowest, at.y);
  }
  game.Pointer(kDrive + "/RaceButton", "up");
  EXPECT_LT(westmost, -380.0f) << "it drove up to the edge";
  EXPECT_GT(westmost, -399.5f) << "the barrier stops it on the ground";
  EXPECT_GT(lowest, -1.0f) << "it never fell";
  game.GameSeconds(4);
  EXPECT_FALSE(game.Shown(kGameOver));
  const json log = game.Ok({{"op", "log"}, {"since", mark}});
  for (const json& l : log["lines"]) EXPECT_NE(l["text"], "Game Over");
}

// The electric fence beside task 15's track ends the task by itself: 1.5 s after the touch the
// failure panel shows and play all but stops.
TEST(FencePlay, TouchingTheElectricFenceFailsTheTaskOneAndAHalfSecondsLater) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(15, 0);
  const std::string fence = Root(15) + "/ElectricFence";
  const Vec3 at = game.Position(fence);
  game.GameSeconds(1);
  EXPECT_FALSE(game.Shown(kGameOver));
  const int64_t mark = game.LogMark();
  // Dropped onto the fence from just above it.
  game.Ok({{"op", "move"}, {"path", VehiclePath(0)}, {"position", {at.x, at.y + 3.2f, at.z}}});
  game.GameSeconds(1);
  EXPECT_FALSE(game.Shown(kGameOver)) << "not before 1.5 s";
  for (int i = 0; i < 60 && !game.Shown(kGameOver); ++i) game.Frames(5);
  EXPECT_TRUE(game.Shown(kGameOver));
  EXPECT_NEAR(game.TimeScale(), 0.0001f, 1e-6f);
  const json log = game.Ok({{"op", "log"}, {"since", mark}});
  int over = 0;
  for (const json& l : log["lines"]) over += l["text"] == "GameOver";
  EXPECT_GE(over, 1);
  EXPECT_FALSE(game.Shown(kComplete));
}

struct Rollover {
  int task;
  bool fails;
};
void PrintTo(const Rollover& r, std::ostream* os) { *os << "task " << r.task; }

class RolloverPlay : public ::testing::TestWithParam<Rollover> {};

// Task 0's crash trigger rides over the cab: rolling the vehicle onto the grass beside the road
// fails task 0 at once; on any other task the same roll does not.
TEST_P(RolloverPlay, RollingOntoTheGroundFailsOnlyTaskZero) {
  const Rollover& c = GetParam();
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(c.task, 1);
  const std::string v = VehiclePath(1);
  EXPECT_EQ(game.Exists(v + "/Task0OffroadTrigger"), c.fails) << "the trigger rides on the vehicle on task 0 only";
  const json pose = game.Object(v);
  const float yaw = glm::radians(pose["rotation"][1].get<float>());
  const Vec3 side = Vec3(std::cos(yaw), 0, -std::sin(yaw)) * 15.0f;  // off the road to the right
  const Vec3 at = game.Position(v) + side + Vec3(0, 4, 0);
  game.Ok({{"op", "move"}, {"path", v}, {"position", {at.x, at.y, at.z}},
           {"rotation", {0, pose["rotation"][1].get<float>(), 180}}});
  for (int i = 0; i < 30 && !game.Shown(kGameOver); ++i) game.Frames(10);  // 5 s, less once failed
  ASSERT_LT(game.Position(v).y, at.y - 0.5f) << "the vehicle fell onto the ground";
  EXPECT_EQ(game.Shown(kGameOver), c.fails);
  EXPECT_FALSE(game.Shown(kComplete));
  if (c.fails) {
    EXPECT_FALSE(game.Exists(v + "/Task0OffroadTrigger")) << "it fires once and goes";
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, RolloverPlay, ::testing::Values(Rollover{0, true}, Rollover{1, false}),
                         [](const ::testing::TestParamInfo<Rollover>& i) { return "Task" + std::to_string(i.param.task); });

TEST(IntroPlay, TaskThreeOpensWithItsStagedSceneThenHandsOver) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(3, 0);
  const std::string intro = Root(3) + "/Intro";
  EXPECT_TRUE(game.Shown(intro + "/IntroCam"));
  EXPECT_TRUE(game.Shown(intro + "/Staged"));
  EXPECT_FALSE(game.Shown(Root(3) + "/Checkpoints"));
  EXPECT_FALSE(game.Shown(kDrive));
  const Vec3 runaway = game.Position(intro + "/Staged/Runaway");
  game.GameSeconds(5.5);
  EXPECT_LT(Flat(game.Position(intro + "/Staged/Runaway"), runaway), 0.01f) << "still before 6 s";
  game.GameSeconds(2);
  EXPECT_GT(Flat(game.Position(intro + "/Staged/Runaway"), runaway), 2) << "driving off after 6 s";
  game.GameSeconds(3);
  EXPECT_FALSE(game.Shown(intro));
  EXPECT_TRUE(game.Shown(Root(3) + "/Checkpoints"));
  EXPECT_TRUE(game.Shown(kDrive));
  EXPECT_FLOAT_EQ(game.TimeScale(), 1);
}

}  // namespace
