// The front end through the real executable and its wire, as a player walks it: the splash, the
// menu, the name, the settings, the task list, a task through the loading panel, pause, home, and
// the back key's exit dialogue that quits the game; once headless and once with real GL frames
// (offscreen), where the menu's frame is captured. And the name typed on the keyboard.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;
using json = nlohmann::json;
using namespace std::chrono_literals;

const std::string kMenu = "/Canvas/MainMenuPanel";
const std::string kSettings = "/Canvas/SettingController/Window";
const std::string kTasks = "/Canvas/LevelSelection";
const std::string kNameDialogue = "/Canvas/EnterNameFullScreen/Window";
const std::string kExitDialogue = "/Canvas/ExitDialogue(Clone)";

/// Types `text` (letters) into the focused field, capitals with the shift key.
void Type(GameSession& game, const std::string& text) {
  for (char c : text) {
    const bool capital = c >= 'A' && c <= 'Z';
    if (capital) game.Key("LeftShift", "down");
    game.Key(std::string(1, char(capital ? c : c - 'a' + 'A')));
    if (capital) game.Key("LeftShift", "up");
  }
}

/// Splash to menu in 1.2 s, the name, sound off and on, the three quality levels, the task list,
/// task 0 through the loading panel, pause, home, then the menu's frame is left on screen.
void PlayTheRoad(GameSession& game) {
  EXPECT_EQ(game.Ok({{"op", "load"}, {"index", 0}})["scene"], "Start");
  game.Seconds(1.15);
  EXPECT_EQ(game.Scene(), "Start");
  game.Seconds(0.1);
  ASSERT_EQ(game.Scene(), "MainMenu");
  game.Frames(1);

  // The name is entered in the name-entry layout, reached from the menu and left by its MENU button.
  ASSERT_TRUE(game.Tap(kMenu + "/NameButton"));
  ASSERT_EQ(game.Scene(), "MainMenuUI");
  ASSERT_TRUE(game.Shown("/Canvas/EnterNameFullScreen")) << "a first visit asks for the name";
  ASSERT_TRUE(game.Click(kNameDialogue + "/Input"));
  Type(game, "Ann");
  ASSERT_TRUE(game.Tap(kNameDialogue + "/OkButton"));
  EXPECT_EQ(game.PrefString("UserName"), "Ann");
  EXPECT_EQ(game.Label("/Canvas/MenuPanel/HelloNameText"), "Hello  Ann");
  ASSERT_TRUE(game.Tap("/Canvas/MenuPanel/MenuButton"));
  ASSERT_EQ(game.Scene(), "MainMenu");
  EXPECT_TRUE(game.Shown(kMenu));
  // The second menu of a run asks for a rating; later puts it away.
  ASSERT_TRUE(game.Shown("/Canvas/RateUsDialogue"));
  ASSERT_TRUE(game.Tap("/Canvas/RateUsDialogue/Window/LaterButton"));
  EXPECT_FALSE(game.Shown("/Canvas/RateUsDialogue"));

  ASSERT_TRUE(game.Click(kMenu + "/SettingsButton"));
  ASSERT_TRUE(game.Click(kSettings + "/SoundButton"));
  EXPECT_EQ(game.Platform()["listener_volume"], 0.0);
  ASSERT_TRUE(game.Click(kSettings + "/SoundButton"));
  EXPECT_EQ(game.Platform()["listener_volume"], 1.0);
  // The button reads 低 at first; each press steps 中, 高 and back to 低, and sets the engine's level.
  EXPECT_EQ(game.Label(kSettings + "/QualityButton/Label"), "低");
  for (auto [label, level] : {std::pair{"中", 2}, {"高", 4}, {"低", 0}}) {
    ASSERT_TRUE(game.Click(kSettings + "/QualityButton"));
    EXPECT_EQ(game.Label(kSettings + "/QualityButton/Label"), label);
    EXPECT_EQ(game.Platform()["quality_level"], level);
  }
  ASSERT_TRUE(game.Click(kSettings + "/CloseButton"));
  EXPECT_FALSE(game.Shown("/Canvas/SettingController"));

  ASSERT_TRUE(game.Click(kMenu + "/PlayButton"));
  EXPECT_EQ(game.PrefInt("FreeMode", -1), 0);
  ASSERT_TRUE(game.Shown("/Canvas/BusSelection"));
  game.Seconds(0.6);  // the black-out has faded
  // Vehicle 0 is free: the showroom's select button opens the task list.
  ASSERT_TRUE(game.Tap("/Canvas/BusSelection/SelectButton"));
  ASSERT_TRUE(game.Shown(kTasks));
  ASSERT_TRUE(game.Tap(kTasks + "/FirstPanel/Task0"));
  EXPECT_EQ(game.PrefInt("SelectedTask", -1), 0);
  ASSERT_TRUE(game.Click(kTasks + "/PlayButton"));
  EXPECT_TRUE(game.Shown("/Canvas/Loading"));
  game.Seconds(0.9);
  EXPECT_EQ(game.Scene(), "MainMenu") << "the loading panel waits a second";
  game.Seconds(0.3);
  ASSERT_EQ(game.Scene(), "GamePlay");
  game.Frames(2);
  EXPECT_TRUE(game.Shown("/Tasks/Task0"));

  ASSERT_TRUE(game.Click("/Canvas/HUD/PauseButton"));
  EXPECT_LT(game.TimeScale(), 0.01f);
  ASSERT_TRUE(game.Click("/Canvas/PausePanel/Window/Buttons/HomeButton"));
  game.Frames(1);
  EXPECT_EQ(game.Scene(), "MainMenu");
  EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
  game.Frames(1);
  EXPECT_TRUE(game.Shown(kMenu));
  EXPECT_FALSE(game.Shown("/Canvas/Loading"));
}

/// The back key in the menu opens the exit dialogue at 1/100 speed; yes quits, with status 0.
void LeaveByTheBackKey(GameSession& game) {
  game.Key("Escape", "tap", 3);
  ASSERT_TRUE(game.Seen(kExitDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);
  EXPECT_TRUE(game.Click(kExitDialogue + "/Window/Buttons/YesButton"));
  // Under automation the game asks to quit and keeps serving; the driver then ends it.
  EXPECT_EQ(game.Platform()["quit_requested"], true);
  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

TEST(FrontendEndToEnd, SplashNameSettingsTaskPauseHomeAndQuitByTheBackKey) {
  testsupport::TempDir data;
  GameSession game(data.path());
  PlayTheRoad(game);
  LeaveByTheBackKey(game);
}

TEST(FrontendEndToEnd, TheNameIsTypedOnTheKeyboardAndGreetsOnTheNextVisit) {
  testsupport::TempDir data;
  GameSession game(data.path());
  game.Ok({{"op", "load"}, {"scene", "MainMenuUI"}});
  game.Frames(2);
  ASSERT_TRUE(game.Shown("/Canvas/EnterNameFullScreen"));
  ASSERT_TRUE(game.Click(kNameDialogue + "/Input"));
  game.Key("LeftShift", "down");
  game.Key("A");
  game.Key("LeftShift", "up");
  game.Key("N");
  game.Key("N");
  game.Key("E");
  game.Key("Backspace");
  EXPECT_EQ(game.Label(kNameDialogue + "/Input/Text").substr(0, 3), "Ann");
  ASSERT_TRUE(game.Click(kNameDialogue + "/OkButton"));
  EXPECT_EQ(game.PrefString("UserName"), "Ann");
  EXPECT_EQ(game.Label("/Canvas/MenuPanel/HelloNameText"), "Hello  Ann");
  game.Ok({{"op", "load"}, {"scene", "MainMenuUI"}});
  game.Frames(2);
  EXPECT_FALSE(game.Shown("/Canvas/EnterNameFullScreen"));
  EXPECT_EQ(game.Label("/Canvas/MenuPanel/HelloNameText"), "Hello  Ann");
}

TEST(FrontendEndToEnd, TheSameRoadWithRealFramesAndTheMenuCaptured) {
  testsupport::TempDir data;
  GameSession game(data.path(), 5, {"--render", "offscreen"});
  PlayTheRoad(game);
  const json shot = game.Ok({{"op", "screenshot"}, {"file", "menu.png"}});
  const std::filesystem::path file = shot["file"].get<std::string>();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 5000u) << "a real frame, not an empty image";
  LeaveByTheBackKey(game);
}

// Resident memory of a live process, in MB (0 when it cannot be read).
double RssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Offscreen frames are never presented: the runner must still hand each one to the driver, or the
// queued frames pile up while the driver's threads fall behind. Before that, on a busy machine, it
// grew by a fifth over 300 frames after the warm-up; now it stays within 1 %.
TEST(FrontendEndToEnd, RealFramesWithNoWindowKeepTheirMemoryFlat) {
  testsupport::TempDir data;
  // SDL's offscreen driver (EGL with no display server), as on a machine with no X server.
  GameSession game(testsupport::GameProcess::AutomationArgs(data.path(), {"--seed", "1", "--render", "offscreen"}),
                   {{"SDL_VIDEODRIVER", "offscreen"}});
  game.Ok({{"op", "prefs.set"}, {"key", "FreeMode"}, {"int", 1}});
  game.Ok({{"op", "load"}, {"scene", "GamePlay"}});
  game.Ok({{"op", "step"}, {"frames", 60}});
  const double warm = RssMb(game.process().pid());
  ASSERT_GT(warm, 0.0);
  game.Ok({{"op", "step"}, {"frames", 300}});
  const double later = RssMb(game.process().pid());
  EXPECT_LT(later / warm, 1.05) << warm << " MB after the warm-up, " << later << " MB 300 frames later";
}

}  // namespace
