// The rating prompt of the gameplay scene across launches: each launch is a new engine on the
// same data directory, with the wall clock set the way automation sets it.
#include "engine/ui/EventSystem.h"
#include "game/framework/RateUsDialogueDisplay.h"
#include "game/framework/RatingDialogueHandler.h"
#include "game/state/Keys.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;

namespace {

const std::string kDialogue = "/RatingSystem/RateUsCanvas/RateUsDialogue";
// Saved dates are compared as whole strings with this one, so the tests rely on the clock staying
// put until they advance it.
const std::string kT0 = "2024-03-01T10:00:00";

// Starts each test at a fixed time and lets it launch the game repeatedly, while saved values and
// the clock carry over from one launch to the next. Tests judge a launch by the saved values, the
// log and the kind typed on the dialogue.
class RatingPrompt : public GamePlayScene {
 public:
  void SetUp() override {
    GamePlayScene::SetUp();
    ASSERT_TRUE(eng::Clock::Set(kT0));
  }
  /// One launch of the game up to the rating prompt's first frame. The scene's start placement
  /// reports "GameStart" on every run; its count starts from 0 so that the event prompt (tested
  /// on its own below) stays out of the launch and time rules.
  void Run() {
    Launch();
    Start({{"SelectedTask", 2}, {"GameStart", 0}});
  }
  // Looks the dialogue up on every call, because each launch builds a new engine and a reference
  // kept from an earlier one would be stale.
  static RatingDialogueType Kind() { return At(kDialogue).GetComponent<RatingDialogueHandler>()->Type; }
  // Uses the clock's own text format, so the result can be compared directly with a saved date.
  static std::string Now() { return eng::Clock::Format(eng::Clock::Now()); }
};

}  // namespace

TEST_F(RatingPrompt, FirstLaunchStartsTheReferenceTimeAndCountsOne) {
  const int64_t mark = eng::Log::Next();
  Run();
  EXPECT_EQ(CountLines(mark, "Game Is Launching For The First Time"), 1);
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), kT0);
  EXPECT_EQ(PrefText("LastLaunchTime"), kT0);
  EXPECT_EQ(Pref("LaunchedCount"), 1);
  EXPECT_EQ(Kind(), RatingDialogueType::None);
  // The log text joins the kind's name to the message without a space, here and in the lines
  // expected below.
  EXPECT_EQ(CountLines(mark, "Testing Launch ConditionsNone"), 1);
  EXPECT_EQ(CountLines(mark, "Launch Conditions passed"), 0);
  EXPECT_FALSE(Shown(kDialogue)) << "the prompt never shows the dialogue itself";
}

TEST_F(RatingPrompt, TheSixthLaunchIsDueByCountAndStartsTheCountAgain) {
  for (int launch = 1; launch <= 6; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    // Half an hour per launch puts the sixth one 2.5 hours after the first, short of the four
    // hours of the time rule, so only the launch count can make the prompt due.
    eng::Clock::AdvanceHours(0.5);
    const int64_t mark = eng::Log::Next();
    Run();
    if (launch < 6) {
      EXPECT_EQ(Pref("LaunchedCount"), launch);
      EXPECT_EQ(Kind(), RatingDialogueType::None);
    } else {
      // The launch that reaches six saves 0 instead of 6, and counting starts over from there.
      EXPECT_EQ(Pref("LaunchedCount"), 0);
      EXPECT_EQ(Kind(), RatingDialogueType::LaunchCountBased);
      EXPECT_EQ(CountLines(mark, "Launch Conditions passed"), 1);
      EXPECT_EQ(CountLines(mark, "Testing Launch ConditionsLaunchCountBased"), 1);
    }
  }
}

TEST_F(RatingPrompt, FourHoursAfterTheReferenceTheTimePromptIsDueAndTheReferenceMoves) {
  Run();
  // At 3.9 hours nothing is due and the reference stays at the first launch. Another 0.1 reaches
  // exactly four hours, which already counts as due.
  eng::Clock::AdvanceHours(3.9);
  Run();
  EXPECT_EQ(Kind(), RatingDialogueType::None);
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), kT0);
  eng::Clock::AdvanceHours(0.1);
  // The time is taken before the launch that is due, as both saved dates must equal it afterwards.
  const std::string now = Now();
  Run();
  EXPECT_EQ(Kind(), RatingDialogueType::DayBased);
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), now);
  EXPECT_EQ(PrefText("LastLaunchTime"), now);
  EXPECT_EQ(Pref("LaunchedCount"), 3) << "the count condition was not due and is not reset";
}

TEST_F(RatingPrompt, WithAndOneDueConditionChangesNothing) {
  Run();
  // Five hours satisfy the time rule, but this is only the second launch, so the count rule is not
  // met and AND must reject the pair.
  eng::Clock::AdvanceHours(5);
  Launch();
  Load({{"SelectedTask", 2}});
  // These settings must be in place before the first frame, when the launch rules are tested. That
  // is why the test calls Load and Frame itself instead of using Run.
  RatingSystem::Instance->LaunchConditionType = ConditionType::AND;
  // A kind that the launch rules do not assign here works as a tell-tale: with None, a kind left
  // alone could not be told from one that was reset.
  At(kDialogue).GetComponent<RatingDialogueHandler>()->Type = RatingDialogueType::EventBaseds;
  const int64_t mark = eng::Log::Next();
  Frame();
  EXPECT_EQ(Kind(), RatingDialogueType::EventBaseds) << "the kind stays as it was";
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), kT0);
  EXPECT_EQ(Pref("LaunchedCount"), 2);
  EXPECT_EQ(CountLines(mark, "Launch Conditions passed"), 0);
}

TEST_F(RatingPrompt, AnEventWithLimitThreeTypesTheDialogueOnTheThirdReportAndStartsAgain) {
  Run();
  RatingSystem& prompt = *RatingSystem::Instance;
  const int64_t mark = eng::Log::Next();
  for (int report = 1; report <= 2; ++report) {
    prompt.EventDidOccur("GameComplete");
    EXPECT_EQ(Pref("GameComplete"), report);
    EXPECT_EQ(Kind(), RatingDialogueType::None);
  }
  // The third report reaches the limit: the dialogue gets its kind and the saved count returns to
  // 0, so the fourth report below counts as 1 again.
  prompt.EventDidOccur("GameComplete");
  EXPECT_EQ(Pref("GameComplete"), 0);
  EXPECT_EQ(Kind(), RatingDialogueType::EventBaseds);
  // The message gives the count as 3, the value before the reset. Its spelling is matched as the
  // game logs it.
  EXPECT_EQ(CountLines(mark, "Events Occured 3 Total Events To Occor 3 Event Name is GameComplete"), 1);
  EXPECT_EQ(CountLines(mark, "Showing Event Based Rating"), 1);
  prompt.EventDidOccur("GameComplete");
  EXPECT_EQ(Pref("GameComplete"), 1);

  // An event with no entry changes nothing; a disabled prompt still types the dialogue quietly.
  prompt.EventDidOccur("NoSuchEvent");
  EXPECT_EQ(Pref("NoSuchEvent"), 0);
  eng::PlayerPrefs::SetInt(keys::RatingSystemDisabled, 1);
  // The kind still holds the result of the reports above, so it is cleared to show that the
  // disabled prompt sets it again.
  At(kDialogue).GetComponent<RatingDialogueHandler>()->Type = RatingDialogueType::None;
  const int64_t quiet = eng::Log::Next();
  for (int i = 0; i < 3; ++i) prompt.EventDidOccur("MainMenuExit");
  EXPECT_EQ(Kind(), RatingDialogueType::EventBaseds);
  // A disabled prompt logs the longer line ending in "Dialogue" and not the shorter one. The
  // shorter text gives 0 matches although the longer one contains it, so CountLines compares whole
  // lines.
  EXPECT_EQ(CountLines(quiet, "Showing Event Based Rating Dialogue"), 1);
  EXPECT_EQ(CountLines(quiet, "Showing Event Based Rating"), 0);
}

TEST_F(RatingPrompt, RemindLaterOnACountPromptWaitsTwelveLaunches) {
  // The clock stands still during these launches, so the time rule cannot become due and the count
  // alone decides.
  for (int launch = 1; launch <= 6; ++launch) Run();
  ASSERT_EQ(Kind(), RatingDialogueType::LaunchCountBased);
  // The prompt only sets the kind and never shows the dialogue, so the test has to activate it
  // before its buttons can be tapped.
  At(kDialogue).SetActive(true);
  Frame();
  ASSERT_TRUE(Tap(kDialogue + "/Window/Buttons/RemindLaterButton"));
  EXPECT_EQ(Pref("LaunchCountRemindMeLatterStarted"), 1);
  EXPECT_EQ(Pref("LaunchedCount"), 0);
  for (int launch = 1; launch <= 12; ++launch) {
    Run();
    // The normal limit would be met at the sixth launch. With the reminder flag set the kind stays
    // None through the eleventh and is due on the twelfth.
    EXPECT_EQ(Kind(), launch < 12 ? RatingDialogueType::None : RatingDialogueType::LaunchCountBased) << "launch " << launch;
  }
}

// A damaged or edited save: dates past what the clock holds are treated as never saved.
TEST_F(RatingPrompt, SavedDatesOutsideTheClocksYearsCountAsNeverSaved) {
  Run();
  // The clock has not moved, so after the second launch both dates read as they did on the first.
  eng::PlayerPrefs::SetString(keys::LastLaunchTime, "9999-12-31T23:59:59");
  int64_t mark = eng::Log::Next();
  Run();
  EXPECT_EQ(CountLines(mark, "Game Is Launching For The First Time"), 1);
  EXPECT_EQ(CountLines(mark, "RatingSystem: the saved LastLaunchTime \"9999-12-31T23:59:59\" is outside the years "
                             "1900 to 2199; treating it as never saved"),
            1);
  EXPECT_EQ(PrefText("LastLaunchTime"), kT0);
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), kT0);

  // A bad reference time alone restarts the day rule: not due, and the reference is now.
  eng::Clock::AdvanceHours(10);
  const std::string now = Now();
  // Only the reference is spoiled here, with a year before 1900. The last launch date stays valid,
  // so this launch is not taken for the first one.
  eng::PlayerPrefs::SetString(keys::DayBasedRatingTimeStart, "1492-10-12T08:00:00");
  mark = eng::Log::Next();
  Run();
  EXPECT_EQ(CountLines(mark, "Game Is Launching For The First Time"), 0);
  // The hours follow the name in the log without a space. They are 0 because the reference has
  // just been set to the current time.
  EXPECT_EQ(CountLines(mark, "Hours Since HoursSinceDayBasedRatingStarted0"), 1);
  EXPECT_EQ(Kind(), RatingDialogueType::None);
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), now);
  // All three launches are counted, so treating a bad date as never saved does not restart the
  // launch count.
  EXPECT_EQ(Pref("LaunchedCount"), 3);
}

TEST_F(RatingPrompt, AReloadKeepsTheOnePromptAndDoesNotCountALaunch) {
  Run();
  // The address is kept only to compare identities after the reload.
  const RatingSystem* first = RatingSystem::Instance.get();
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap("/Canvas/HUD/PauseButton"));
  ASSERT_TRUE(Tap("/Canvas/PausePanel/Window/Buttons/RestartButton"));
  Frame(3);
  EXPECT_EQ(RatingSystem::Instance.get(), first);
  // The reloaded scene brings a second prompt, which gives way to the one already running. The log
  // line must appear once, and the launch count stays at 1 because the scene was loaded again
  // within the same launch.
  EXPECT_EQ(CountLines(mark, "DestroyingRatingSystem"), 1);
  EXPECT_EQ(Pref("LaunchedCount"), 1);
  EXPECT_NE(Find(kDialogue), nullptr) << "the surviving prompt keeps its dialogue";
}

namespace {
// One button tapped on a dialogue of one kind, and the state expected afterwards. As both
// remind-later flags start at 1, a 0 in the table means that the button cleared that flag.
struct ButtonCase {
  const char* name;
  const char* button;
  RatingDialogueType type;
  int disabled;                  // "RatingSystemDisabled" afterwards
  int dayFlag, countFlag;        // the remind-later flags afterwards (both start at 1)
  bool countReset, timeReset;    // "LaunchedCount" and the reference time started again
  bool link;                     // the store page was opened
};
// Lets GoogleTest name the case in its messages instead of printing its bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
class DialogueButtons : public RatingPrompt, public ::testing::WithParamInterface<ButtonCase> {};
}  // namespace

TEST_P(DialogueButtons, EachButtonEndsTheDialogueAndMovesTheReminderOfItsKind) {
  const ButtonCase& c = GetParam();
  Run();
  Run();  // launch count 2, reference time the first launch's
  // Both flags are set whatever the dialogue's kind, so a button that cleared the flag of the
  // wrong kind would be noticed.
  eng::PlayerPrefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 1);
  eng::PlayerPrefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 1);
  // The hour between the launches and the tap tells a restarted reference, 11:00, from an
  // untouched one, 10:00.
  eng::Clock::AdvanceHours(1);
  At(kDialogue).GetComponent<RatingDialogueHandler>()->Type = c.type;
  At(kDialogue).SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(TimeScale(), 0.1f) << "the dialogue slows the game while it is up";

  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(kDialogue + "/Window/Buttons/" + c.button));
  // The speed must be back as soon as the button is tapped, while the removal of the dialogue is
  // checked only after the next frame.
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  Frame();
  EXPECT_EQ(Find(kDialogue), nullptr);
  EXPECT_EQ(CountLines(mark, "Script was destroyed"), 1);
  EXPECT_EQ(Pref("RatingSystemDisabled"), c.disabled);
  EXPECT_EQ(Pref("DayBasedRatingRemindMeLatterStarted"), c.dayFlag);
  EXPECT_EQ(Pref("LaunchCountRemindMeLatterStarted"), c.countFlag);
  EXPECT_EQ(Pref("LaunchedCount"), c.countReset ? 0 : 2);
  EXPECT_EQ(PrefText("DayBasedRatingTimeStart"), c.timeReset ? "2024-03-01T11:00:00" : kT0);
  const std::vector<std::string> expected =
      c.link ? std::vector<std::string>{"market://details?id=com.truckmissions.game"} : std::vector<std::string>{};
  // The whole list is compared, so a page opened twice fails as well as one opened by the wrong
  // button.
  EXPECT_EQ(eng::Application::openedLinks(), expected);
}

// Rating disables the prompt, opens the page and clears the flag of the dialogue's kind. Not Now
// only clears that flag, and on an event prompt it clears neither. Remind Later keeps both flags
// at 1 and restarts what it waits for: the reference time on a day prompt, and both the time and
// the launch count on an event prompt.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogueButtons,
    ::testing::Values(
        ButtonCase{"RateOnDayPrompt", "RateButton", RatingDialogueType::DayBased, 1, 0, 1, false, false, true},
        ButtonCase{"RateOnCountPrompt", "RateButton", RatingDialogueType::LaunchCountBased, 1, 1, 0, false, false, true},
        ButtonCase{"NotNowOnDayPrompt", "NotNowButton", RatingDialogueType::DayBased, 0, 0, 1, false, false, false},
        ButtonCase{"NotNowOnEventPrompt", "NotNowButton", RatingDialogueType::EventBaseds, 0, 1, 1, false, false, false},
        ButtonCase{"LaterOnDayPrompt", "RemindLaterButton", RatingDialogueType::DayBased, 0, 1, 1, false, true, false},
        ButtonCase{"LaterOnEventPrompt", "RemindLaterButton", RatingDialogueType::EventBaseds, 0, 1, 1, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingPrompt, TheMenuShowsTheDialogueOnItsFirstDisplayAndEveryThirdOne) {
  Run();
  // The index is the display count before the menu appears: true at 1, 3, 6, 9 and 12. Count 0 is
  // false although it divides by three, and 1 is the one exception to the rule of three.
  const bool expected[] = {false, true, false, true, false, false, true, false, false, true, false, false, true};
  for (int count = 0; count < int(std::size(expected)); ++count) {
    TAVOApplication::MainMenuDisplayCount = count;
    // Hiding the dialogue first means that a visible one was shown by this pass and is not left
    // over from the one before.
    At(kDialogue).SetActive(false);
    auto& menu = eng::GameObject::Create("MenuRateButton");
    menu.AddComponent<RateUsDialogueDisplay>();
    Frame();
    EXPECT_EQ(Shown(kDialogue), expected[count]) << "display count " << count;
    EXPECT_EQ(RateUsDialogueDisplay::ShowsOn(count), expected[count]) << "display count " << count;
    // The component raises the count itself when it runs, which is why the loop sets it afresh in
    // each pass.
    EXPECT_EQ(TAVOApplication::MainMenuDisplayCount, count + 1);
    // Removing the button ends its part before the next pass creates a new one, so that each count
    // is tested with its own component.
    eng::Destroy(&menu);
  }
}
