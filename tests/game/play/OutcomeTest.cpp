// The end of a task: result panels, stars, coins, the progress marker, every-other-result ads,
// the time scale per state and the ways out.
#include "game/state/Keys.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;

namespace {

const std::string kComplete = "/Canvas/GameCompletePanel";
const std::string kStars = kComplete + "/Window/gameCompleteStars";

// Reads each star's own flag, so stars count even while the panel around them is hidden.
int StarsShown() {
  eng::Transform& stars = GamePlayScene::At(kStars).transform();
  int n = 0;
  for (int i = 0; i < 3; ++i) n += stars.GetChild(i)->gameObject().activeSelf();
  return n;
}

// One result to rank: the vehicle, whether cargo was counted, how much was lost and the stored
// best. The last three fields are what must come out.
struct StarCase {
  const char* name;
  int vehicle;
  bool countCargo;  // the cargo group was counted (initRickShawAssets)
  int lost;         // cargo items lost on the way
  int storedBest;
  // Appended to "percent" to form the whole log line, so it is spelled as the game prints the
  // number, for instance "percent50" or "percentNaN".
  const char* percent;
  int stars;         // on the panel
  int bestAfter;     // "Star6" afterwards
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class StarRule : public GamePlayScene, public ::testing::WithParamInterface<StarCase> {
 public:
  void Complete() {
    Send("/GamePlayController", "JeepGameCompleted");
    // The panel comes 1.5 s after the report and then slows time to 0.01. GameSeconds() still
    // ends, because it runs at most 99 frames for 1.6 s.
    GameSeconds(1.6);
  }
};

}  // namespace

TEST_P(StarRule, StarsRankTheResultAndEveryAwardPaysFiveHundred) {
  const StarCase& c = GetParam();
  // Task 6 carries cargo group 0: four crates.
  Start({{"SelectedTask", 6}, {"SelectedVehicle", c.vehicle}, {"TotalCoins", 100}, {"Star6", c.storedBest}});
  if (c.countCargo) Game().initRickShawAssets();
  // Each call takes one item away: two calls leave 2 of the 4 crates, which is logged as 50
  // percent and earns two stars.
  for (int i = 0; i < c.lost; ++i) Game().ResetTarget();
  const int64_t mark = eng::Log::Next();
  Complete();

  EXPECT_EQ(CountLines(mark, std::string("percent") + c.percent), 1);
  EXPECT_TRUE(Shown(kComplete));
  EXPECT_EQ(StarsShown(), c.stars);
  EXPECT_EQ(Label(kComplete + "/Window/EarnedCoinText"), "500");
  // 100 coins from the saved data plus the award of 500, which is the same for one star as for
  // three.
  EXPECT_EQ(Pref("TotalCoins"), 600);
  // The stored value is the better of the old and the new result: a stored 3 survives a one-star
  // run, and a stored 2 rises to 3.
  EXPECT_EQ(Pref("Star6"), c.bestAfter);
  EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
}

// The plain vehicle gets three stars at 25 percent, where a cargo vehicle gets one. With no cargo
// counted the percentage is not a number and the result is two stars. The names become test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Results, StarRule,
    ::testing::Values(StarCase{"PlainVehicleAlwaysThree", 0, true, 3, 0, "25", 3, 3},
                      StarCase{"AllCargoKept", 1, true, 0, 0, "100", 3, 3},
                      StarCase{"HalfTheCargo", 2, true, 2, 0, "50", 2, 2},
                      StarCase{"AQuarterOfTheCargo", 3, true, 3, 0, "25", 1, 1},
                      StarCase{"NothingCountedGivesTwo", 1, false, 0, 0, "NaN", 2, 2},
                      StarCase{"BestOfThreeIsKept", 3, true, 3, 3, "25", 1, 3},
                      StarCase{"BestIsRaised", 1, true, 0, 2, "100", 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayScene, LosingTheLastCargoItemEndsTheTask) {
  Start({{"SelectedTask", 6}, {"SelectedVehicle", 1}});
  Game().initRickShawAssets();
  // Three losses leave one crate, the last state in which the task still runs; the fourth call
  // ends it and shows the panel without waiting for a frame.
  for (int i = 0; i < 3; ++i) Game().ResetTarget();
  EXPECT_EQ(Label("/Canvas/HUD/CargoCounter/TargetText"), "1 / 4");
  EXPECT_FALSE(Shown("/Canvas/GameOverPanel"));
  Game().ResetTarget();
  EXPECT_EQ(Label("/Canvas/HUD/CargoCounter/TargetText"), "0 / 4");
  EXPECT_TRUE(Shown("/Canvas/GameOverPanel"));
}

TEST_F(GamePlayScene, CompletionWaitsHalfASecondThenAwardsThenShowsThePanelASecondLater) {
  Start({{"SelectedTask", 2}});
  Send("/GamePlayController", "JeepGameCompleted");
  // The checks fall at 0.45, 0.55, 1.45 and 1.55 s after the report, one on each side of the award
  // at 0.5 s and of the panel at 1.5 s.
  GameSeconds(0.45);
  EXPECT_EQ(Pref("TotalCoins"), 0);
  GameSeconds(0.1);
  EXPECT_EQ(Pref("TotalCoins"), 500) << "the reward comes with the stars, before the panel";
  EXPECT_FALSE(Shown(kComplete));
  GameSeconds(0.9);
  EXPECT_FALSE(Shown(kComplete));
  GameSeconds(0.1);
  EXPECT_TRUE(Shown(kComplete));
  EXPECT_EQ(StarsShown(), 3);
}

TEST_F(GamePlayScene, AWonRaceShowsThePanelWithoutStarsOrCoins) {
  Start({{"SelectedTask", 9}, {"SelectedVehicle", 1}, {"TotalCoins", 40}});
  Send("/GamePlayController", "FinalGameComplete");
  // Checked with no frame in between: this message shows the panel within the call, unlike
  // JeepGameCompleted with its 1.5 s of waiting.
  EXPECT_TRUE(Shown(kComplete));
  EXPECT_EQ(StarsShown(), 0);
  EXPECT_EQ(Pref("TotalCoins"), 40);
  EXPECT_EQ(Pref("Star9"), 0);
  EXPECT_EQ(Pref("lockFrom"), 1) << "the marker still moves";
}

namespace {
struct MarkerCase {
  int task, before, after;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << "task " << c.task << " marker " << c.before; }
class ProgressMarker : public GamePlayScene, public ::testing::WithParamInterface<MarkerCase> {};
}  // namespace

TEST_P(ProgressMarker, RisesByOneFromItsStoredValueAndNeverPastNineteen) {
  const MarkerCase& c = GetParam();
  Start({{"SelectedTask", c.task}, {"lockFrom", c.before}});
  const int64_t mark = eng::Log::Next();
  Send("/GamePlayController", "JeepGameCompleted");
  GameSeconds(1.6);
  EXPECT_EQ(Pref("lockFrom"), c.after);
  EXPECT_EQ(CountLines(mark, "LevelNo " + std::to_string(c.task)), 1);
  // This line is written only when the marker moves, while the line with the final value below is
  // expected in every case.
  EXPECT_EQ(CountLines(mark, "lockFrom ++ "), c.after > c.before ? 1 : 0);
  EXPECT_EQ(CountLines(mark, "lockFrom " + std::to_string(c.after)), 1);
}

// The marker moves when the finished task is at or beyond it, and then by one step, not up to the
// task: task 7 with marker 3 gives 4. Replaying task 5 with marker 9 changes nothing, and task 19
// stays at 19.
INSTANTIATE_TEST_SUITE_P(Tasks, ProgressMarker,
                         ::testing::Values(MarkerCase{0, 0, 1}, MarkerCase{18, 18, 19}, MarkerCase{19, 19, 19},
                                           MarkerCase{5, 9, 9}, MarkerCase{7, 3, 4}, MarkerCase{12, 12, 13}));

TEST_F(GamePlayScene, AdsComeOnEveryOtherResultAndTheFailureCountIsSharedByBothFailureKinds) {
  // Each result is followed by the panel's Restart, as a player would do, so the counts live in
  // the store across scene loads.
  struct Step {
    const char* result;  // message to the level controller
    const char* panel;   // what it shows
    const char* adLine;  // the ad request's first log line, or nullptr for none
    // A null here means that the line is not checked, not that it must be missing.
    const char* failCount;
    int fail, complete;  // the counters afterwards
  };
  // An ad comes when the counter reaches an odd value: failures 1, 3 and 5 and completions 1 and
  // 3. GameOver and TimesUp raise the same counter, and OutOfFuel raises neither. The digit in the
  // "shown" line is the old count modulo 2: 0 before the first failure, 1 when three are stored, 0
  // again when four are.
  const Step steps[] = {
      {"GameOver", "/Canvas/GameOverPanel", "Get Ad Type GameFail", "Game Fail ad shown0", 1, 0},
      {"TimesUp", "/Canvas/TimesUpPanel", nullptr, nullptr, 2, 0},
      {"TimesUp", "/Canvas/TimesUpPanel", "Get Ad Type GameFail", nullptr, 3, 0},
      {"GameOver", "/Canvas/GameOverPanel", nullptr, "Game Fail ad shown1", 4, 0},
      {"JeepGameCompleted", "/Canvas/GameCompletePanel", "Get Ad Type GameComplete", nullptr, 4, 1},
      {"JeepGameCompleted", "/Canvas/GameCompletePanel", nullptr, nullptr, 4, 2},
      {"OutOfFuel", "/Canvas/OutOfFuelPanel", nullptr, nullptr, 4, 2},
      {"JeepGameCompleted", "/Canvas/GameCompletePanel", "Get Ad Type GameComplete", nullptr, 4, 3},
      {"GameOver", "/Canvas/GameOverPanel", "Get Ad Type GameFail", "Game Fail ad shown0", 5, 3},
  };
  Start({{"SelectedTask", 3}});
  for (const Step& s : steps) {
    // Reads the counters before the step changes them, so a failure message names the state the
    // step started from.
    SCOPED_TRACE(std::string(s.result) + " with counters " + std::to_string(Pref("GameFailAdShown")) + "/" +
                 std::to_string(Pref("GCAdShown")));
    const int64_t mark = eng::Log::Next();
    Send("/GamePlayController", s.result);
    // Long enough for the completion panel. The failure panels slow time almost to a stop, and
    // there the frame limit in GameSeconds() ends the wait.
    GameSeconds(1.6);
    ASSERT_TRUE(Shown(s.panel));
    EXPECT_EQ(eng::Log::Contains("Get Ad Type GameFail", mark) || eng::Log::Contains("Get Ad Type GameComplete", mark),
              s.adLine != nullptr);
    if (s.adLine) {
      EXPECT_EQ(CountLines(mark, s.adLine), 1);
    }
    if (s.failCount) {
      EXPECT_EQ(CountLines(mark, s.failCount), 1);
    }
    EXPECT_EQ(Pref("GameFailAdShown"), s.fail);
    EXPECT_EQ(Pref("GCAdShown"), s.complete);
    ASSERT_TRUE(Tap(std::string(s.panel) + "/Window/Buttons/RestartButton"));
    // Two frames let the requested load happen and the new controller start up before the next
    // message is sent.
    Frame(2);
  }
}

namespace {
struct ScaleCase {
  const char* name;
  // Read according to tap: an object path when it is true, otherwise the name of the message to
  // send.
  const char* how;  // a message to the level controller, or a HUD button to tap
  bool tap;
  const char* panel;
  float scale;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
class TimeScalePerState : public GamePlayScene, public ::testing::WithParamInterface<ScaleCase> {};
}  // namespace

TEST_P(TimeScalePerState, EachPanelSlowsTheGameByItsOwnAmount) {
  const ScaleCase& c = GetParam();
  Start({{"SelectedTask", 8}});
  if (c.tap) ASSERT_TRUE(Tap(c.how));
  else Send("/GamePlayController", c.how);
  // Only completion needs this wait; the other panels are already up. At a scale of 0.000001 the
  // loop stops after its 99 frames with game time almost unchanged.
  GameSeconds(1.6);
  EXPECT_TRUE(Shown(c.panel));
  EXPECT_FLOAT_EQ(TimeScale(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    States, TimeScalePerState,
    ::testing::Values(ScaleCase{"GameOver", "GameOver", false, "/Canvas/GameOverPanel", 0.000001f},
                      ScaleCase{"TimesUp", "TimesUp", false, "/Canvas/TimesUpPanel", 0.000001f},
                      ScaleCase{"OutOfFuel", "OutOfFuel", false, "/Canvas/OutOfFuelPanel", 0.000001f},
                      ScaleCase{"Paused", "/Canvas/HUD/PauseButton", true, "/Canvas/PausePanel", 0.0001f},
                      ScaleCase{"Complete", "JeepGameCompleted", false, "/Canvas/GameCompletePanel", 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayScene, ResumeHidesThePausePanelAndRestoresTheTimeScale) {
  Start({{"SelectedTask", 8}});
  ASSERT_TRUE(Tap("/Canvas/HUD/PauseButton"));
  ASSERT_TRUE(Shown("/Canvas/PausePanel"));
  // Tap() gives false when nothing took the tap, which is how the cover over the HUD shows itself.
  EXPECT_FALSE(Tap("/Canvas/HUD/CameraButton")) << "the pause panel keeps taps off the HUD";
  ASSERT_TRUE(Tap("/Canvas/PausePanel/Window/Buttons/ResumeButton"));
  EXPECT_FALSE(Shown("/Canvas/PausePanel"));
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(Game().GameSounds->ButtonAudioSource->isPlaying()) << "every panel button clicks";
}

TEST_F(GamePlayScene, NextStoresTheFollowingTaskButTaskNineteenReplaysItself) {
  for (auto [task, next] : {std::pair{4, 5}, std::pair{19, 19}}) {
    // Each pair gets a fresh run, since the pass before it ended inside a scene that had been
    // reloaded.
    Launch();
    Start({{"SelectedTask", task}});
    Send("/GamePlayController", "JeepGameCompleted");
    GameSeconds(1.6);
    // The id is kept rather than a reference, because the controller is destroyed with its scene.
    // A different id at the same path then proves that the scene was really reloaded.
    const uint64_t oldController = At("/GamePlayController").id();
    ASSERT_TRUE(Tap(kComplete + "/Window/Buttons/NextButton"));
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    // The time scale and the saved task are checked before any frame runs: both are set by the tap
    // itself, so the reloaded scene can read the new selection as it starts.
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Pref("SelectedTask"), next);
    Frame(2);
    EXPECT_EQ(engine->ActiveScene().name, "GamePlay");
    EXPECT_NE(At("/GamePlayController").id(), oldController) << "the scene was loaded again";
    EXPECT_EQ(Game().LevelNo, next);
    EXPECT_TRUE(Shown("/Tasks/Task" + std::to_string(next)));
  }
}

TEST_F(GamePlayScene, RestartReloadsTheSameTask) {
  Start({{"SelectedTask", 11}, {"SelectedVehicle", 2}});
  Send("/GamePlayController", "GameOver");
  // No wait is needed after GameOver, since its panel is shown within the call and the restart
  // button can be tapped at once.
  const uint64_t oldController = At("/GamePlayController").id();
  ASSERT_TRUE(Tap("/Canvas/GameOverPanel/Window/Buttons/RestartButton"));
  EXPECT_TRUE(Shown("/Canvas/Loading"));
  Frame(2);
  EXPECT_NE(At("/GamePlayController").id(), oldController);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Shown("/Canvas/GameOverPanel"));
  EXPECT_TRUE(Shown("/Tasks/Task11"));
  EXPECT_TRUE(Shown("/Vehicles/FlatbedTruck"));
}

TEST_F(GamePlayScene, HomeGoesToTheMainMenu) {
  Start({{"SelectedTask", 11}});
  ASSERT_TRUE(Tap("/Canvas/HUD/PauseButton"));
  // Set just before the tap on Home, so that only a load asked for by this button can satisfy the
  // log check below.
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap("/Canvas/PausePanel/Window/Buttons/HomeButton"));
  EXPECT_TRUE(Shown("/Canvas/Loading"));
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  Frame();
  // The menu scene is authored separately; until its file exists the load of "MainMenu" is
  // asked for and refused with the data layer's line, and the game stays where it is.
  const bool menuLoaded = engine->ActiveScene().name == "MainMenu";
  const bool menuAsked = eng::Log::Contains(
      "content/scenes/MainMenu.json: file not found (scene \"MainMenu\" of content/build.json)", mark);
  EXPECT_TRUE(menuLoaded || menuAsked);
}
