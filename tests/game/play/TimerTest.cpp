// The mission countdown on the HUD (the scene's TimerHUD), as the player reads it.
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;

namespace {

// Checks the countdown through what the HUD shows and through the timer's own fields, one frame at
// a time. The budget is counted in sixtieths of a second and falls by 7 every 7/60 s, so most
// expected numbers below are multiples of 7. Each test opens the scene with ShowTimer before it
// calls StartTimer; the log line printed at time-out marks the end of a countdown.
const std::string kTimerHud = "/Canvas/HUD/TimerHUD";

class MissionTimer : public GamePlayScene {
 public:
  Timer& timer() { return *At(kTimerHud).GetComponent<Timer>(); }
  std::string Display() { return Label(kTimerHud + "/TimerText"); }
  bool Hurry() { return Shown(kTimerHud + "/HurryText"); }

  /// The gameplay scene with its timer HUD shown, as a mission component shows it, and started.
  void ShowTimer(bool pastFirstFiveSeconds = true) {
    Start({{"SelectedTask", 0}});
    At(kTimerHud).SetActive(true);
    Frame();  // the timer's first frame
    // The hurry warning is held back for the scene's first five seconds, so tests that expect it
    // must start later than that.
    if (pastFirstFiveSeconds) GameSeconds(5.1);
  }
};

}  // namespace

TEST_F(MissionTimer, AMinuteRunsOutAfterFiveHundredFifteenTicks) {
  ShowTimer();
  // Taken before the start, so that only a time-out logged by this countdown ends the loop.
  const int64_t mark = eng::Log::Next();
  timer().StartTimer(3600);
  EXPECT_EQ(Display(), "01:00");
  const double started = eng::Time::time();
  int ticks = 0;
  float last = timer().CurrentTime;
  float beforeLast = last;
  while (!eng::Log::Contains("Time's Up . . . . .. . . . .  .", mark) && ticks < 600) {
    Frame();
    // Counts changes of the value, not frames, since a tick comes about once in seven frames.
    if (timer().CurrentTime != last) {
      ++ticks;
      beforeLast = last;
      last = timer().CurrentTime;
    }
  }
  EXPECT_EQ(ticks, 515);
  // 514 ticks take off 3598 and leave 2, which is still time left; the 515th overshoots to -5 and
  // ends the countdown.
  EXPECT_FLOAT_EQ(beforeLast, 2.0f);
  EXPECT_FLOAT_EQ(last, -5.0f);
  EXPECT_NEAR(eng::Time::time() - started, 515 * 7.0 / 60.0, 1.5 / 60);
  EXPECT_TRUE(Shown("/Canvas/TimesUpPanel"));
  EXPECT_FLOAT_EQ(TimeScale(), 0.000001f);

  // The countdown stops; the running display keeps showing its last value.
  eng::Time::SetTimeScale(1);
  GameSeconds(1);
  EXPECT_FLOAT_EQ(timer().CurrentTime, -5.0f);
  EXPECT_TRUE(timer().isRunning);
  EXPECT_EQ(CountLines(mark, "Time's Up . . . . .. . . . .  ."), 1);
}

TEST_F(MissionTimer, ShowsDashesWhileStopped) {
  ShowTimer(false);
  EXPECT_EQ(Display(), "-- : --");
  timer().StartTimer(600);
  Frame();
  EXPECT_EQ(Display(), "00:10");
  timer().StopTimer();
  Frame();
  EXPECT_EQ(Display(), "-- : --");
}

namespace {
struct FormatCase {
  float units;
  bool threeFields;
  const char* shown;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.units << (c.threeFields ? " three fields" : " two fields"); }
class TimerDisplay : public MissionTimer, public ::testing::WithParamInterface<FormatCase> {};
}  // namespace

TEST_P(TimerDisplay, MinutesSecondsAndSixtiethsLeft) {
  const FormatCase& c = GetParam();
  ShowTimer(false);
  timer().isCheckPointFormat = c.threeFields;
  timer().StartTimer(c.units);
  // Read before any frame, so StartTimer itself must have written the label; one frame later no
  // tick is due and the text must be the same.
  EXPECT_EQ(Display(), c.shown);
  Frame();
  EXPECT_EQ(Display(), c.shown) << "the per-frame display agrees";
}

// 3593 is 59 whole seconds (3540) and 53 sixtieths; 65.5 is one second and 5.5, cut to 05. 90000
// is 25 minutes and shows as 01:00.
INSTANTIATE_TEST_SUITE_P(Values, TimerDisplay,
                         ::testing::Values(FormatCase{3600, false, "01:00"}, FormatCase{3600, true, "01:00:00"},
                                           FormatCase{3900, false, "01:05"}, FormatCase{3593, true, "00:59:53"},
                                           FormatCase{59, true, "00:00:59"}, FormatCase{65.5f, true, "00:01:05"},
                                           // Only the hours of the duration are shown: 24 minutes wrap.
                                           FormatCase{86400, false, "00:00"}, FormatCase{90000, false, "01:00"},
                                           FormatCase{86400, true, "00:00:00"},
                                           FormatCase{-5, true, "00:00:-05"}));

TEST_F(MissionTimer, StartingAgainWhileRunningRestartsTheBudgetAtTheSameRate) {
  ShowTimer(false);
  timer().StartTimer(3600);
  GameSeconds(1);
  ASSERT_LT(timer().CurrentTime, 3600);
  timer().StartTimer(3600);
  // Had the first countdown kept ticking beside the new one, more than 70 units would be gone by
  // now.
  Frame(73);  // ten tick periods and a little: the eleventh is due at frame 77
  EXPECT_FLOAT_EQ(timer().CurrentTime, 3600 - 10 * 7);
}

TEST_F(MissionTimer, FollowsTheTimeScale) {
  auto framesToTimeOut = [&](float scale) {
    ShowTimer(false);
    eng::Time::SetTimeScale(scale);
    const int64_t mark = eng::Log::Next();
    timer().StartTimer(70);  // ten ticks
    int frames = 0;
    while (!eng::Log::Contains("Time's Up . . . . .. . . . .  .", mark) && frames < 2000) {
      Frame();
      ++frames;
    }
    // Loads the scene afresh so that the next scale starts from the same state.
    Launch();
    return frames;
  };
  const int normal = framesToTimeOut(1.0f);
  const int slow = framesToTimeOut(0.2f);
  EXPECT_NEAR(normal, 70, 1);
  // At a fifth of the speed the same ten ticks need about 350 frames.
  EXPECT_NEAR(slow, 5 * normal, 2);
}

TEST_F(MissionTimer, TheHurryWarningShowsOncePerPassAndHidesAfterFiveSeconds) {
  ShowTimer();
  timer().StartTimer(720);
  int shows = 0;
  bool was = Hurry();
  double shownAt = -1, hiddenAt = -1;
  // Eight seconds cover the whole warning, yet use only about 480 of the 720 units, so the
  // time-out cannot interfere.
  for (int i = 0; i < 60 * 8; ++i) {
    Frame();
    const bool now = Hurry();
    if (now && !was) {
      ++shows;
      shownAt = eng::Time::time();
      // From 720 the ticks give 713, 706, 699: the warning is due at 699, the first value not
      // above 700.
      EXPECT_GT(timer().CurrentTime, 650);
      EXPECT_LE(timer().CurrentTime, 700);
    }
    if (!now && was) hiddenAt = eng::Time::time();
    was = now;
  }
  EXPECT_EQ(shows, 1);
  EXPECT_NEAR(hiddenAt - shownAt, 5.0, 2.0 / 60);
  EXPECT_LT(timer().CurrentTime, 650) << "the countdown went on through the window and past it";

  // A new pass through the window warns again; a budget above the window clears the flag at once.
  timer().StartTimer(700);
  EXPECT_TRUE(Hurry());
  timer().StartTimer(1000);
  EXPECT_FALSE(Hurry());
  EXPECT_FALSE(timer().isHurry);
}

TEST_F(MissionTimer, NoWarningInTheFirstFiveSecondsOfTheScene) {
  ShowTimer(false);
  timer().StartTimer(690);
  // In these 60 frames 690 drops below 650, so the whole window goes by without a warning.
  for (int i = 0; i < 60; ++i) {
    Frame();
    ASSERT_FALSE(Hurry()) << "frame " << i;
  }
  GameSeconds(4.5);
  timer().StartTimer(690);
  EXPECT_TRUE(Hurry()) << "after five seconds the same budget warns";
}
