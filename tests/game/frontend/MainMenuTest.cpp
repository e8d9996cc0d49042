// The main menu as authored: what its first frame shows, what each button writes and opens, the
// settings panel's quality and sound, and the rewarded video on the desktop and on the phone's
// SDK (simulated), whose answer comes from another thread.
#include "engine/audio/AudioListener.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SimulatedJavaBridge.h"
#include "engine/render/QualitySettings.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

// Paths start at the scene root, and a panel is looked up by its full path, so renaming or moving
// one in the scene needs a change here too.
const char* const kHiddenAtStart[] = {"/Canvas/EnvironmentSelection", "/Canvas/SettingController", "/Canvas/BusSelection",
                                      "/Canvas/EnvSelection",         "/Canvas/LevelSelection",    "/Canvas/Loading"};

class MainMenuScene : public FrontendScene {
 protected:
  // The coins are stored after the launch and before the scene opens, because the menu has to find
  // them when its first frame fills the label. Zero writes nothing and leaves the preference as
  // the launch left it.
  void OpenMenu(const std::string& platform = "desktop", int coins = 0) {
    Launch(RealContent(), platform);
    if (coins) eng::PlayerPrefs::SetInt("TotalCoins", coins);
    Open("MainMenu");
    Frame(1);
  }
  // For tests that launched with "android-sim"; the pointer is dereferenced without a check.
  eng::SimulatedJavaBridge& Sim() { return *eng::PlatformSystem::Get().simulator(); }
};

TEST_F(MainMenuScene, FirstFrameHidesEveryPanelAndShowsTheCoins) {
  OpenMenu("desktop", 1234);
  for (const char* p : kHiddenAtStart) EXPECT_FALSE(Shown(p)) << p;
  EXPECT_TRUE(Shown("/Canvas/MainMenuPanel"));
  EXPECT_EQ(Label("/Canvas/MainMenuPanel/Coins/TotalCoins"), "1234");
}

TEST_F(MainMenuScene, PlayAndFreeDriveOpenTheShowroomAndWriteTheMode) {
  OpenMenu();
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/PlayButton"));
  EXPECT_EQ(Pref("FreeMode"), 0);
  EXPECT_TRUE(Shown("/Canvas/BusSelection"));
  EXPECT_TRUE(Shown("/ShowroomStage/ShowroomCamera"));
  EXPECT_TRUE(Shown("/Canvas/BlackOut"));
  Seconds(0.6);  // the black-out fades and hides itself
  EXPECT_FALSE(Shown("/Canvas/BlackOut"));

  // A new launch and menu separate the two halves, so the hidden showroom camera below is the
  // result of free drive and not of what play left behind.
  OpenMenu();
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/FreeDriveButton"));
  EXPECT_EQ(Pref("FreeMode"), 1);
  EXPECT_TRUE(Shown("/Canvas/BusSelection"));
  EXPECT_FALSE(Shown("/ShowroomStage/ShowroomCamera")) << "free drive does not show the showroom camera";
}

TEST_F(MainMenuScene, QualityButtonCyclesMiddleHighLowAndSoundButtonsSetTheListener) {
  OpenMenu();
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/SettingsButton"));
  ASSERT_TRUE(Shown("/Canvas/SettingController"));
  const std::string button = "/Canvas/SettingController/Window/QualityButton";
  // Four presses cover the full cycle and the wrap back to its start. The three labels stand for
  // medium, high and low and select levels 2, 4 and 0, so levels 1 and 3 are not reachable through
  // this button.
  const struct {
    const char* label;
    int level;
  } presses[] = {{"中", 2}, {"高", 4}, {"低", 0}, {"中", 2}};
  for (const auto& p : presses) {
    ASSERT_TRUE(Tap(button));
    EXPECT_EQ(Label(button + "/Label"), p.label);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), p.level);
  }
  // The icon button toggles the listener and the icons; nothing is saved.
  const std::string sound = "/Canvas/SettingController/Window/SoundButton";
  ASSERT_TRUE(Tap(sound));
  EXPECT_EQ(eng::AudioListener::volume, 0.0f);
  EXPECT_TRUE(Shown(sound + "/SoundOffIcon"));
  EXPECT_FALSE(Shown(sound + "/SoundOnIcon"));
  ASSERT_TRUE(Tap(sound));
  EXPECT_EQ(eng::AudioListener::volume, 1.0f);
  EXPECT_TRUE(Shown(sound + "/SoundOnIcon"));
  // The menu's own sound buttons also close the panel.
  ASSERT_TRUE(Tap("/Canvas/SettingController/Window/SoundOffButton"));
  EXPECT_EQ(eng::AudioListener::volume, 0.0f);
  EXPECT_FALSE(Shown("/Canvas/SettingController"));
  // The key's presence is checked, not its value, because a read through Pref gives 0 for a
  // missing key too.
  EXPECT_EQ(eng::PlayerPrefs::Dump().ints.count("GameSounds"), 0u);
}

TEST_F(MainMenuScene, LinkAndQuitButtonsGoToThePlatform) {
  OpenMenu();
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/PromotionButton"));
  EXPECT_EQ(eng::Application::openedLinks(), std::vector<std::string>{"https://play.example.com/store/apps/truck-missions-2"});
  // Checked between the two taps, so a promotion button that also asked to quit would be noticed.
  EXPECT_FALSE(eng::Application::quitRequested());
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/QuitButton"));
  EXPECT_TRUE(eng::Application::quitRequested());
}

TEST_F(MainMenuScene, OnTheDesktopTheVideoFailsAtOnceAndGrantsNothing) {
  OpenMenu("desktop", 100);
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/WatchVideoButton"));
  // Two seconds outlast the one-second delay of a grant, so a reward wrongly on its way would have
  // arrived before the coins are read.
  Seconds(2);
  EXPECT_EQ(Count(mark, eng::LogLevel::Error, "看广告"), 1);
  EXPECT_EQ(Pref("TotalCoins"), 100);
}

// Covers the path of an answer: the simulated SDK delivers a state on another thread, the game
// handles it in a later frame on the main thread, and state 1 alone leads to a delayed grant.
TEST_F(MainMenuScene, OnlyASuccessReportFromTheSdkThreadGrants500CoinsOneSecondLater) {
  OpenMenu("android-sim", 100);
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/WatchVideoButton"));
  // The tap must produce a single request; its index 0 is what the deliveries below refer to.
  ASSERT_EQ(Sim().requests().size(), 1u);
  const eng::JavaRequest& request = Sim().requests()[0];
  EXPECT_EQ(request.className, "com.qx.mini_game.JSBridge");
  EXPECT_EQ(request.method, "showVideo");
  EXPECT_EQ(request.callbackInterface, "com.qx.Interface.NativeCallback");

  const int64_t mark = eng::Log::Next();
  std::string error;
  // Six reports for the same request, none of them a success. 7 and -1 lie outside the states 0 to
  // 4, which is why four log lines are expected below and not six.
  for (int state : {2, 3, 4, 0, 7, -1}) ASSERT_TRUE(Sim().Deliver(0, state, error)) << error;
  // No frame has run since the deliveries, so a line at this point could only have been written on
  // the SDK's thread.
  EXPECT_EQ(Count(mark, eng::LogLevel::Error, "看广告"), 0) << "handled on the SDK's thread";
  Seconds(2);
  // Each known state writes the line on the main thread; unknown numbers are dropped.
  EXPECT_EQ(Count(mark, eng::LogLevel::Error, "看广告"), 4);
  EXPECT_EQ(Pref("TotalCoins"), 100);

  ASSERT_TRUE(Sim().Deliver(0, 1, error)) << error;
  // 0.9 s and then 0.2 s more bracket the one-second delay: still 100 coins before it, 100 + 500 =
  // 600 after it.
  Seconds(0.9);
  EXPECT_EQ(Pref("TotalCoins"), 100);
  Seconds(0.2);
  EXPECT_EQ(Pref("TotalCoins"), 600);
  EXPECT_EQ(Label("/Canvas/MainMenuPanel/Coins/TotalCoins"), "100") << "the label is not refreshed";
}

TEST_F(MainMenuScene, TheRateUsDialogueShowsOnTheFirstAndEveryThirdMenuVisit) {
  // Launched once, outside the loop, because the display count has to carry over from one visit to
  // the next.
  Launch();
  std::vector<bool> shown;
  for (int visit = 0; visit < 7; ++visit) {
    Open("MainMenu");
    Frame(1);
    shown.push_back(Shown("/Canvas/RateUsDialogue"));
  }
  // Display counts 0..6: shown on 1, 3 and 6.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, false, true}));
}

}  // namespace
