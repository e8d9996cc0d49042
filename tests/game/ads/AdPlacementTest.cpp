// The ad placements as the gameplay scene's relay serves them: two ad-plan lines each, nothing
// shown, rating events reported before or after, and the rewarded-video coin grant.
#include "game/ads/AdInitializer.h"
#include "game/ads/AdInitializerJS.h"
#include "game/framework/RatingDialogueHandler.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;

namespace {

// Where the rating event's log line stands relative to the pair of ad-plan lines.
enum class Report { None, Before, After };

// One row of the table. The rating event is null exactly when the order is None; the test relies
// on that before it reads the preference or builds the expected text.
struct PlacementCase {
  const char* name;
  // A plain function pointer suffices because the placements are static functions without
  // arguments.
  void (*call)();
  const char* moment;
  const char* rateEvent;
  Report when;
};
// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public GamePlayScene, public ::testing::WithParamInterface<PlacementCase> {};

std::string PlanLine1(const std::string& moment) { return "Get Ad Type " + moment; }
// Compared with the log character for character, so the wording and spelling must stay equal to
// what the game writes.
std::string PlanLine2(const std::string& moment) {
  return "No Ad Event With Type " + moment + " Added. Please Ad One(If Required)";
}

}  // namespace

// Calls one placement, then reads its effects from the log lines written after the mark: the
// position of the first plan line anchors the second line and the rating event.
TEST_P(Placement, WritesTheAdPlanLinesAndReportsItsRatingEventInOrder) {
  const PlacementCase& c = GetParam();
  Start({{"SelectedTask", 1}});  // the relay's first frame has run
  ASSERT_TRUE(AdInitializerJS::CurrentgameObject);
  EXPECT_EQ(AdInitializerJS::CurrentgameObject->Path(), "/AdRelay");
  // A non-zero start makes the reset visible: the placement has to bring the 3 back to 0.
  AdInitializer::consecutiveFailures = 3;
  // The scene's own start placement may already have reported the event once.
  const int reportedBefore = c.rateEvent ? Pref(c.rateEvent) : 0;
  // Set after the scene has started, so the lines of its own start placement stay out of the
  // search.
  const int64_t mark = eng::Log::Next();
  c.call();

  const std::vector<std::string> lines = LogSince(mark);
  // Index of the first line equal to the text, or -1 when there is none.
  const auto at = [&](const std::string& text) -> int {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == text) return int(i);
    return -1;
  };
  const int plan = at(PlanLine1(c.moment));
  ASSERT_GE(plan, 0) << "no ad-plan line for " << c.moment;
  // Guards the lines[plan + 1] reads below: a plan line at the very end of the log has no
  // successor.
  ASSERT_LT(size_t(plan + 1), lines.size());
  EXPECT_EQ(lines[plan + 1], PlanLine2(c.moment));
  EXPECT_EQ(CountLines(mark, PlanLine1(c.moment)), 1);
  EXPECT_EQ(AdInitializer::consecutiveFailures, 0);

  // Keeps the last matching line, or -1 when no rating event was reported.
  int reported = -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with("Events Occured ")) reported = int(i);
  if (c.when == Report::None) {
    EXPECT_EQ(reported, -1) << "this placement reports no rating event";
  } else {
    ASSERT_GE(reported, 0);
    EXPECT_TRUE(lines[reported].ends_with(std::string(" Event Name is ") + c.rateEvent)) << lines[reported];
    EXPECT_EQ(Pref(c.rateEvent), reportedBefore + 1);
    // Before means ahead of the first plan line; After means beyond the second. With the plan
    // lines at 2 and 3, Before accepts 0 or 1 and After needs 4 or more.
    if (c.when == Report::Before) EXPECT_LT(reported, plan);
    else EXPECT_GT(reported, plan + 1);
  }
  for (auto& l : eng::Log::Since(mark)) EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
}

// The moment and the rating event are separate strings and do not always agree. RelayGameplayStart
// has the moment "GameplayStart" but counts "GameStart", while RelayGameStarted has the moment
// "GameStart" and counts nothing. The lambda at the end turns each row's name into the test's
// suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Entries, Placement,
    ::testing::Values(
        PlacementCase{"RelayGameStarted", &AdInitializerJS::ShowGameStartedAdd, "GameStart", nullptr, Report::None},
        PlacementCase{"RelayStartButton", &AdInitializerJS::ShowStartButtonPressAdd, "PlayButtonPress",
                      "StartButtonPress", Report::After},
        PlacementCase{"RelaySelection", &AdInitializerJS::ShowSelectionScreenEntredAd, "SelectionScene", nullptr,
                      Report::None},
        PlacementCase{"RelayGameplayStart", &AdInitializerJS::ShowGamePlayStartAdd, "GameplayStart", "GameStart",
                      Report::Before},
        PlacementCase{"RelayPaused", &AdInitializerJS::ShowGamePausedAdd, "GamePause", nullptr, Report::None},
        PlacementCase{"RelayComplete", &AdInitializerJS::ShowGameCompleteScreenAdd, "GameComplete", "GameComplete",
                      Report::Before},
        PlacementCase{"RelayFail", &AdInitializerJS::ShowGameFaillScreenAdd, "GameFail", "GameFail", Report::Before},
        PlacementCase{"RelayHome", &AdInitializerJS::ShowBackToMainMenuScreenAdd, "GameplayHome", nullptr, Report::None},
        PlacementCase{"MainMenuExit", &AdInitializer::ShowMainMenuExitDialogueAdd, "MainMenuExitDialogue", "MainMenuExit",
                      Report::After},
        PlacementCase{"GameplayExit", &AdInitializer::ShowGameplayExitDialogueAdd, "GameplayExitDialogue",
                      "GameplayExit", Report::After},
        PlacementCase{"DirectGameStarted", &AdInitializer::ShowGameStartedAdd, "GameStart", nullptr, Report::None},
        PlacementCase{"DirectComplete", &AdInitializer::ShowGameCompleteScreenAdd, "GameComplete", "GameComplete",
                      Report::Before}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayScene, TheRelayNeedsTheAdLayerOnItsObject) {
  Start({{"SelectedTask", 1}});
  // A relay that starts after the scene's one takes over, but no ad layer answers on its object.
  auto& lone = eng::GameObject::Create("LoneRelay");
  lone.AddComponent<AdInitializerJS>();
  // The new relay registers itself only when it starts, hence a frame before the check.
  Frame();
  ASSERT_EQ(AdInitializerJS::CurrentgameObject.get(), &lone);
  const int64_t mark = eng::Log::Next();
  AdInitializerJS::ShowGameFaillScreenAdd();
  const auto lines = eng::Log::Since(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
  // The static call is forwarded as a message to the relay's object, under the same name with
  // NonStatic added. With no ad layer there to receive it, the only trace is this error.
  EXPECT_EQ(lines[0].text, "SendMessage ShowGameFaillScreenAddNonStatic has no receiver!");
  EXPECT_EQ(Pref("GameFail"), 0) << "nothing reached the ad layer";

  // Once the object goes, the last relay's object is gone too: the request has nowhere to go.
  eng::DestroyImmediate(&lone);
  // A fresh mark keeps the first error out of the second count.
  const int64_t again = eng::Log::Next();
  AdInitializerJS::ShowGameFaillScreenAdd();
  ASSERT_EQ(eng::Log::Since(again).size(), 1u);
  EXPECT_EQ(eng::Log::Since(again)[0].level, eng::LogLevel::Error);
}

TEST_F(GamePlayScene, EveryRewardedVideoGrantsFiveHundredCoins) {
  Start({{"SelectedTask", 1}, {"TotalCoins", 250}});
  // Each pass adds 500 to the starting 250: 750, 1250, 1750, 2250.
  for (int i = 1; i <= 4; ++i) {
    AdInitializer::ShowVideoAdIncentivizedGetCoins();
    EXPECT_EQ(Pref("TotalCoins"), 250 + 500 * i);
  }
  // A different entry point with the same grant, the fifth in all: 2250 + 500 = 2750.
  AdInitializer::PurchaseCoinsVideoPlay();
  EXPECT_EQ(Pref("TotalCoins"), 250 + 2500);
  // The grant is kept in the store: a new run sees it.
  Launch();
  EXPECT_EQ(Pref("TotalCoins"), 2750);
}

TEST_F(GamePlayScene, TheCompletionPlacementCountsTowardTheRatingPrompt) {
  // The scene's rating prompt counts "GameComplete" with a limit of 3: the third completion ad
  // types the dialogue, and the count starts again.
  Start({{"SelectedTask", 1}});
  const int64_t mark = eng::Log::Next();
  AdInitializerJS::ShowGameCompleteScreenAdd();
  AdInitializerJS::ShowGameCompleteScreenAdd();
  // Two completions are stored as a plain count. The third reaches the limit, so the stored value
  // drops to 0 instead of showing 3.
  EXPECT_EQ(Pref("GameComplete"), 2);
  AdInitializerJS::ShowGameCompleteScreenAdd();
  EXPECT_EQ(Pref("GameComplete"), 0);
  // The event line still reports 3 of 3, so it is written with the count as it was before the
  // reset.
  EXPECT_EQ(CountLines(mark, "Events Occured 3 Total Events To Occor 3 Event Name is GameComplete"), 1);
  EXPECT_EQ(CountLines(mark, "Showing Event Based Rating Dialogue"), 1);
  auto* handler = At("/RatingSystem/RateUsCanvas/RateUsDialogue").GetComponent<RatingDialogueHandler>();
  // Tells this prompt, opened by an event count, apart from the dialogue's other types.
  EXPECT_EQ(handler->Type, RatingDialogueType::EventBaseds);
}
