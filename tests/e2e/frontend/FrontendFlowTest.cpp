// The front end through the real executable and its wire: splash, menu, settings, into a drive
// through the loading panel, pause, home; the name typed on the keyboard; and the same road once
// with real GL frames (offscreen), where the menu's frame is captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using json = nlohmann::json;
using namespace std::chrono_literals;

const GameProcess::Env kContent = {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()}};

class Game {
 public:
  Game(const std::filesystem::path& data, std::vector<std::string> extra = {})
      : process_(GameProcess::AutomationArgs(data, Extra(std::move(extra))), kContent) {}
  json Ok(const json& request) {
    json answer = process_.Request(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  std::string Scene() { return Ok({{"op", "scene"}})["name"].get<std::string>(); }
  void Step(double seconds) { Ok({{"op", "step"}, {"seconds", seconds}}); }
  void Frames(int n) { Ok({{"op", "step"}, {"frames", n}}); }
  bool Click(const std::string& path) { return Ok({{"op", "click"}, {"path", path}})["handled"].get<bool>(); }
  bool Shown(const std::string& path) { return Ok({{"op", "object"}, {"path", path}})["active_in_hierarchy"].get<bool>(); }
  std::string Label(const std::string& path) {
    return Ok({{"op", "get"}, {"path", path}, {"component", "Text"}, {"field", "text"}})["value"].get<std::string>();
  }
  json Platform() { return Ok({{"op", "platform"}}); }
  json Pref(const std::string& key) { return Ok({{"op", "prefs.get"}, {"key", key}}); }
  void Key(const std::string& key, const std::string& event = "tap") {
    Ok({{"op", "key"}, {"key", key}, {"event", event}});
    Frames(2);
  }
  GameProcess& process() { return process_; }

 private:
  static std::vector<std::string> Extra(std::vector<std::string> extra) {
    extra.insert(extra.begin(), {"--seed", "5"});
    return extra;
  }
  GameProcess process_;
};

const std::string kMenu = "/Canvas/MainMenuPanel";
const std::string kSettings = "/Canvas/SettingController/Window";

/// Splash to menu, the settings, into a free drive through the loading panel, pause, home.
void PlayTheRoad(Game& game) {
  EXPECT_EQ(game.Ok({{"op", "load"}, {"index", 0}})["scene"], "Start");
  game.Step(1.15);
  EXPECT_EQ(game.Scene(), "Start");
  game.Step(0.1);
  ASSERT_EQ(game.Scene(), "MainMenu");
  game.Frames(1);

  ASSERT_TRUE(game.Click(kMenu + "/SettingsButton"));
  ASSERT_TRUE(game.Click(kSettings + "/SoundButton"));
  EXPECT_EQ(game.Platform()["listener_volume"], 0.0);
  ASSERT_TRUE(game.Click(kSettings + "/SoundButton"));
  EXPECT_EQ(game.Platform()["listener_volume"], 1.0);
  for (auto [label, level] : {std::pair{"中", 2}, {"高", 4}, {"低", 0}}) {
    ASSERT_TRUE(game.Click(kSettings + "/QualityButton"));
    EXPECT_EQ(game.Label(kSettings + "/QualityButton/Label"), label);
    EXPECT_EQ(game.Platform()["quality_level"], level);
  }
  ASSERT_TRUE(game.Click(kSettings + "/CloseButton"));
  EXPECT_FALSE(game.Shown("/Canvas/SettingController"));

  ASSERT_TRUE(game.Click(kMenu + "/FreeDriveButton"));
  EXPECT_EQ(game.Pref("FreeMode")["int"], 1);
  ASSERT_TRUE(game.Shown("/Canvas/BusSelection"));
  game.Step(0.6);  // the black-out has faded
  // Vehicle 0 is free: the showroom's select button leads straight to the loading panel in free drive.
  ASSERT_TRUE(game.Click("/Canvas/BusSelection/SelectButton"));
  EXPECT_TRUE(game.Shown("/Canvas/Loading"));
  game.Step(0.9);
  EXPECT_EQ(game.Scene(), "MainMenu");
  game.Step(0.2);
  ASSERT_EQ(game.Scene(), "GamePlay");
  game.Frames(2);

  ASSERT_TRUE(game.Click("/Canvas/HUD/PauseButton"));
  EXPECT_LT(game.Ok({{"op", "scene"}})["time_scale"].get<double>(), 0.01);
  ASSERT_TRUE(game.Click("/Canvas/PausePanel/Window/Buttons/HomeButton"));
  game.Frames(1);
  EXPECT_EQ(game.Scene(), "MainMenu");
  EXPECT_EQ(game.Ok({{"op", "scene"}})["time_scale"], 1.0);
  game.Frames(1);
  EXPECT_TRUE(game.Shown(kMenu));
  EXPECT_FALSE(game.Shown("/Canvas/Loading"));
}

TEST(FrontendEndToEnd, SplashMenuSettingsFreeDriveAndHome) {
  testsupport::TempDir data;
  Game game(data.path());
  PlayTheRoad(game);
  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

TEST(FrontendEndToEnd, TheNameIsTypedOnTheKeyboardAndGreetsOnTheNextVisit) {
  testsupport::TempDir data;
  Game game(data.path());
  game.Ok({{"op", "load"}, {"scene", "MainMenuUI"}});
  game.Frames(2);
  const std::string full = "/Canvas/EnterNameFullScreen/Window";
  ASSERT_TRUE(game.Shown("/Canvas/EnterNameFullScreen"));
  ASSERT_TRUE(game.Click(full + "/Input"));
  game.Key("LeftShift", "down");
  game.Key("A");
  game.Key("LeftShift", "up");
  game.Key("N");
  game.Key("N");
  game.Key("E");
  game.Key("Backspace");
  EXPECT_EQ(game.Label(full + "/Input/Text").substr(0, 3), "Ann");
  ASSERT_TRUE(game.Click(full + "/OkButton"));
  EXPECT_EQ(game.Pref("UserName")["string"], "Ann");
  EXPECT_EQ(game.Label("/Canvas/MenuPanel/HelloNameText"), "Hello  Ann");
  game.Ok({{"op", "load"}, {"scene", "MainMenuUI"}});
  game.Frames(2);
  EXPECT_FALSE(game.Shown("/Canvas/EnterNameFullScreen"));
  EXPECT_EQ(game.Label("/Canvas/MenuPanel/HelloNameText"), "Hello  Ann");
}

TEST(FrontendEndToEnd, TheSameRoadWithRealFramesAndTheMenuCaptured) {
  testsupport::TempDir data;
  Game game(data.path(), {"--render", "offscreen"});
  PlayTheRoad(game);
  const json shot = game.Ok({{"op", "screenshot"}, {"file", "menu.png"}});
  const std::filesystem::path file = shot["file"].get<std::string>();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 5000u) << "a real frame, not an empty image";
  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

}  // namespace
