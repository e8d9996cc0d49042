// Every task built from checkpoints, objects and photo points is played to the end through the
// real executable: the autopilot drives through the level's own targets with the on-screen
// controls only (no contact is faked, nothing is moved), and the player sees the complete panel,
// the stars and the coins, and the saved progress follows the rules. A driver who stops after the
// first target of a timed task runs out of time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/driving/DriveSession.h"

namespace {

using namespace e2edrive;
using namespace std::chrono_literals;

const std::string kComplete = "/Canvas/GameCompletePanel";
const std::string kStars = kComplete + "/Window/gameCompleteStars/Star";

struct Play {
  int task;
  int vehicle;
  int lockFrom;  // saved before the drive
};

void PrintTo(const Play& p, std::ostream* os) { *os << "task " << p.task << " with vehicle " << p.vehicle; }

/// The star rule of the level controller for the cargo counts it holds.
int ExpectedStars(int vehicle, int current, int max) {
  const float p = float(current) / float(max) * 100.0f;
  if (vehicle == 0 || p == 100.0f) return 3;
  if (!(p < 50.0f) && !(p >= 100.0f)) return 2;  // also an undefined p, with both counts 0
  if (p > 0.0f && p < 50.0f) return 1;
  return 0;
}

class MissionPlay : public ::testing::TestWithParam<Play> {};

TEST_P(MissionPlay, TheAutopilotFinishesTheTaskAndThePlayerIsRewarded) {
  const Play& c = GetParam();
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.SetPref("TotalCoins", 1000);
  game.SetPref("lockFrom", c.lockFrom);
  game.StartTask(c.task, c.vehicle);
  const int64_t mark = game.LogMark();
  if (c.task == 3) game.GameSeconds(10.5);  // its opening scene holds the checkpoints back for 10 s

  const std::vector<Target> chain = TaskChain(game, c.task);
  ASSERT_FALSE(chain.empty());
  std::vector<Vec3> points;
  for (const Target& t : chain) points.push_back(t.position);

  const eng::AutopilotResult drive = game.Drive(c.vehicle, points);
  ASSERT_TRUE(drive.error.empty()) << drive.error;
  EXPECT_EQ(drive.reached, int(points.size()));
  EXPECT_FALSE(game.Shown("/Canvas/TimesUpPanel")) << "the autopilot ran out of time";
  // The completion panel comes 1.5 s (game time) after the last target.
  game.GameSeconds(2);

  EXPECT_TRUE(game.Shown(kComplete)) << "JeepGameCompleted did not reach the level controller";
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);
  for (const Target& t : chain) EXPECT_FALSE(game.Exists(t.path)) << t.path << " was never taken";
  // Each counter the task shows reads N / N under the panel.
  for (const char* counter : {"CheckpointCounter", "ObjectCounter", "PhotoCounter"}) {
    const std::string hud = std::string("/Canvas/HUD/") + counter;
    if (!game.Shown(hud)) continue;
    const std::string text = game.Label(hud + "/CountText");
    const size_t slash = text.find(" / ");
    ASSERT_NE(slash, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, slash), text.substr(slash + 3)) << counter;
  }

  const int stars = ExpectedStars(c.vehicle, game.Get("/GamePlayController", "TruckGamePlay", "currenttarget").get<int>(),
                                  game.Get("/GamePlayController", "TruckGamePlay", "maxtarget").get<int>());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(game.Shown(kStars + std::to_string(i)), i <= stars) << "star " << i;
  EXPECT_EQ(game.Label(kComplete + "/Window/EarnedCoinText"), "500");
  EXPECT_EQ(game.PrefInt("TotalCoins"), 1500);
  EXPECT_EQ(game.PrefInt("Star" + std::to_string(c.task)), stars);
  const int opened = c.task <= 18 && c.lockFrom <= c.task ? c.lockFrom + 1 : c.lockFrom;
  EXPECT_EQ(game.PrefInt("lockFrom"), opened);
  EXPECT_EQ(game.ErrorsSince(mark), std::vector<std::string>{});

  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

// Every task with targets driven from the start, each vehicle on some of them (the farm task,
// which starts on foot, has its own test); a progress marker at the task opens the next one, a
// marker beyond it stays.
INSTANTIATE_TEST_SUITE_P(Tasks, MissionPlay,
                         ::testing::Values(Play{0, 0, 0}, Play{1, 1, 1}, Play{2, 2, 9}, Play{3, 3, 3}, Play{4, 0, 4},
                                           Play{7, 2, 7}, Play{8, 3, 8}, Play{10, 0, 10},
                                           Play{11, 1, 19}, Play{13, 2, 13}, Play{14, 3, 14}, Play{16, 0, 16},
                                           Play{17, 1, 17}, Play{18, 2, 18}, Play{19, 3, 19}),
                         [](const ::testing::TestParamInfo<Play>& i) { return "Task" + std::to_string(i.param.task); });

TEST(MissionTimer, StoppingAfterTheFirstCheckpointRunsOutOfTimeAfterItsBudget) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(0, 0);
  const std::vector<Target> chain = TaskChain(game, 0);
  ASSERT_GE(chain.size(), 2u);
  const float budget = game.Get(chain[0].path, "CheckPointController", "NextCPTime").get<float>();

  // Waiting at the start costs nothing: the clock only runs once a target is taken.
  game.GameSeconds(budget / 60 + 5);
  EXPECT_FALSE(game.Shown("/Canvas/TimesUpPanel"));

  const eng::AutopilotResult drive = game.Drive(0, {chain[0].position});
  ASSERT_TRUE(drive.arrived) << drive.error;
  ASSERT_FALSE(game.Exists(chain[0].path)) << "the first checkpoint was taken";
  ASSERT_TRUE(game.Get("/Canvas/HUD/TimerHUD", "Timer", "isRunning").get<bool>());
  const float left = game.Get("/Canvas/HUD/TimerHUD", "Timer", "CurrentTime").get<float>();
  EXPECT_GT(left, budget - 5 * 60) << "the autopilot stops within a few seconds of the checkpoint";

  game.GameSeconds(left / 60 - 0.5);
  EXPECT_FALSE(game.Shown("/Canvas/TimesUpPanel")) << "not before the budget is used";
  EXPECT_NE(game.Label("/Canvas/HUD/TimerHUD/TimerText"), "-- : --");
  game.Frames(60);  // a second at time scale 1; the panel's own time scale then all but stops the clock
  EXPECT_TRUE(game.Shown("/Canvas/TimesUpPanel"));
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.000001f);
  EXPECT_FALSE(game.Shown(kComplete));
}

}  // namespace
