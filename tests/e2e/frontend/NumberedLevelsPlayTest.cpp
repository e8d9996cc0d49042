// The numbered-level path through the real executable: from the main menu's levels button to the
// start menu's vehicle picker, the level list's locks, ten levels driven to their destinations
// with the keyboard, "next" after the last one, and the lock flags read back by a fresh process
// on the same data directory.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using json = nlohmann::json;

const GameProcess::Env kContent = {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()}};
const char* const kKeys[9] = {"levelTwo", "levelThere", "levelFour", "levelFive", "levelSix",
                              "levelSeven", "levelEight", "levelNine", "levelTen"};
const std::string kButtons = "/Canvas/List/Buttons/Level";

class Game {
 public:
  explicit Game(const std::filesystem::path& data) : process_(GameProcess::AutomationArgs(data, {"--seed", "2"}), kContent) {}
  json Ok(const json& request) {
    json answer = process_.Request(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  bool Tap(const std::string& path) {
    const bool handled = Ok({{"op", "click"}, {"path", path}}).value("handled", false);
    Step(2);
    return handled;
  }
  void Step(int frames) { Ok({{"op", "step"}, {"frames", frames}}); }
  bool Shown(const std::string& path) {
    json a = process_.Request({{"op", "object"}, {"path", path}});
    return a.value("ok", false) && a["active_in_hierarchy"].get<bool>();
  }
  bool Exists(const std::string& path) { return process_.Request({{"op", "object"}, {"path", path}}).value("ok", false); }
  int PrefInt(const std::string& key) {
    json a = Ok({{"op", "prefs.get"}, {"key", key}});
    return a.contains("int") ? a["int"].get<int>() : 0;
  }
  std::string Scene() { return Ok({{"op", "scene"}})["name"].get<std::string>(); }
  float TimeScale() { return Ok({{"op", "platform"}})["time_scale"].get<float>(); }
  /// Steps until `path` shows, at most `frames` frames; true when it did.
  bool StepUntilShown(const std::string& path, int frames) {
    for (int n = 0; n < frames; n += 10) {
      if (Shown(path)) return true;
      Step(10);
    }
    return Shown(path);
  }
  bool StepUntilScene(const std::string& name, int frames) {
    for (int n = 0; n < frames; n += 5) {
      if (Scene() == name) return true;
      Step(5);
    }
    return Scene() == name;
  }
  /// Lines with exactly `text` from line `since` on; `next` becomes the number to pass next time.
  int LogCount(const std::string& text, int64_t& since) {
    const json a = Ok({{"op", "log"}, {"since", since}});
    int n = 0;
    for (const json& l : a["lines"]) n += l["text"] == text;
    since = a["next"].get<int64_t>();
    return n;
  }
  bool Locked(int level) {  // 1-based, 2 to 10
    const std::string b = kButtons + std::to_string(level);
    return Exists(b + "/Lock") && !Ok({{"op", "get"}, {"path", b}, {"component", "Button"}, {"field", "interactable"}})["value"].get<bool>();
  }

 private:
  GameProcess process_;
};

}  // namespace

TEST(NumberedLevelsEndToEnd, TenLevelsDrivenFromTheStartMenuAndTheFlagsSurviveARestart) {
  testsupport::TempDir data;
  {
    Game game(data.path());
    EXPECT_EQ(game.Ok({{"op", "load"}, {"scene", "MainMenu"}})["scene"], "MainMenu");
    game.Step(2);
    ASSERT_TRUE(game.Tap("/Canvas/MainMenuPanel/LevelsButton"));
    ASSERT_TRUE(game.StepUntilScene("StartMenu", 60));
    game.Step(2);
    ASSERT_TRUE(game.Shown("/Canvas/Jets/Jet0"));
    ASSERT_TRUE(game.Tap("/Canvas/RightButton"));
    EXPECT_TRUE(game.Shown("/Canvas/Jets/Jet1"));
    EXPECT_TRUE(game.Shown("/Canvas/Abouts/About1"));
    EXPECT_FALSE(game.Shown("/Canvas/Jets/Jet0"));
    ASSERT_TRUE(game.Tap("/Canvas/Jets/Jet1/SelectButton"));
    game.Step(2);
    EXPECT_EQ(game.PrefInt("selectedJET"), 1);
    ASSERT_EQ(game.Scene(), "levels");

    for (int level = 2; level <= 10; ++level) EXPECT_TRUE(game.Locked(level)) << "fresh install, level " << level;
    EXPECT_FALSE(game.Tap(kButtons + "2")) << "a locked level does not react";
    EXPECT_EQ(game.Scene(), "levels");
    ASSERT_TRUE(game.Tap(kButtons + "1"));

    game.Ok({{"op", "axis"}, {"name", "Vertical"}, {"value", 1}});
    int64_t since = 0;
    for (int level = 0; level < 10; ++level) {
      ASSERT_TRUE(game.StepUntilScene("LevelPlay", 300)) << "level index " << level << " never loaded";
      game.Step(2);
      const std::string map = "/Canvas/Maps/Map" + std::to_string(level + 1);
      EXPECT_TRUE(game.Shown(map)) << map;
      EXPECT_EQ(game.Exists("/Levels/Level" + std::to_string(level == 0 ? 2 : 1)), false) << "other levels are gone";
      ASSERT_TRUE(game.StepUntilShown("/Canvas/LevelCompleteMenu", 1800)) << "level index " << level << " not reached";
      EXPECT_EQ(game.TimeScale(), 0.0f);
      EXPECT_EQ(game.LogCount("inside the triggerEnterTruck", since), 1) << "level index " << level;
      ASSERT_TRUE(game.Tap("/Canvas/LevelCompleteMenu/Window/NextButton"));
      for (int k = 0; k < 9; ++k) EXPECT_EQ(game.PrefInt(kKeys[k]), k <= level ? 1 : 0) << "after level " << level << ": " << kKeys[k];
    }
    // "next" on the tenth level: nothing more to play, back to the level list.
    ASSERT_TRUE(game.StepUntilScene("levels", 400));
  }
  {
    Game game(data.path());
    game.Ok({{"op", "load"}, {"scene", "levels"}});
    game.Step(2);
    for (int level = 2; level <= 10; ++level) EXPECT_FALSE(game.Locked(level)) << "after a restart, level " << level;
    ASSERT_TRUE(game.Tap("/Canvas/BackButton"));
    EXPECT_EQ(game.Scene(), "startMenu");
    EXPECT_TRUE(game.Shown("/Canvas/Jets/Jet0"));
  }
}
