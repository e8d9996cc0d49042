// The numbered-level path through the real executable: from the main menu's levels button to the
// start menu's vehicle picker, the level list's locks, ten levels driven to their destinations
// with the keyboard, "next" after the last one, and the lock flags read back by a fresh process
// on the same data directory.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;
using json = nlohmann::json;

const char* const kKeys[9] = {"levelTwo", "levelThere", "levelFour", "levelFive", "levelSix",
                              "levelSeven", "levelEight", "levelNine", "levelTen"};
const std::string kButtons = "/Canvas/List/Buttons/Level";

/// Levels 2 to 10 (1-based): a lock icon and a button that does not react.
bool Locked(GameSession& game, int level) {
  const std::string b = kButtons + std::to_string(level);
  return game.Exists(b + "/Lock") && !game.Get(b, "Button", "interactable").get<bool>();
}

}  // namespace

TEST(NumberedLevelsEndToEnd, TenLevelsDrivenFromTheStartMenuAndTheFlagsSurviveARestart) {
  testsupport::TempDir data;
  {
    GameSession game(data.path(), 2);
    EXPECT_EQ(game.Ok({{"op", "load"}, {"scene", "MainMenu"}})["scene"], "MainMenu");
    game.Frames(2);
    ASSERT_TRUE(game.Tap("/Canvas/MainMenuPanel/LevelsButton"));
    ASSERT_TRUE(game.StepUntilScene("StartMenu", 60));
    game.Frames(2);
    ASSERT_TRUE(game.Seen("/Canvas/Jets/Jet0"));
    ASSERT_TRUE(game.Tap("/Canvas/RightButton"));
    EXPECT_TRUE(game.Seen("/Canvas/Jets/Jet1"));
    EXPECT_TRUE(game.Seen("/Canvas/Abouts/About1"));
    EXPECT_FALSE(game.Seen("/Canvas/Jets/Jet0"));
    ASSERT_TRUE(game.Tap("/Canvas/Jets/Jet1/SelectButton"));
    game.Frames(2);
    EXPECT_EQ(game.PrefInt("selectedJET"), 1);
    ASSERT_EQ(game.Scene(), "levels");

    for (int level = 2; level <= 10; ++level) EXPECT_TRUE(Locked(game, level)) << "fresh install, level " << level;
    EXPECT_FALSE(game.Tap(kButtons + "2")) << "a locked level does not react";
    EXPECT_EQ(game.Scene(), "levels");
    ASSERT_TRUE(game.Tap(kButtons + "1"));

    game.Ok({{"op", "axis"}, {"name", "Vertical"}, {"value", 1}});
    int64_t since = 0;
    for (int level = 0; level < 10; ++level) {
      ASSERT_TRUE(game.StepUntilScene("LevelPlay", 300)) << "level index " << level << " never loaded";
      game.Frames(2);
      const std::string map = "/Canvas/Maps/Map" + std::to_string(level + 1);
      EXPECT_TRUE(game.Seen(map)) << map;
      EXPECT_EQ(game.Exists("/Levels/Level" + std::to_string(level == 0 ? 2 : 1)), false) << "other levels are gone";
      ASSERT_TRUE(game.StepUntilShown("/Canvas/LevelCompleteMenu", 1800)) << "level index " << level << " not reached";
      EXPECT_EQ(game.TimeScale(), 0.0f);
      EXPECT_EQ(game.CountLines(since, "inside the triggerEnterTruck"), 1) << "level index " << level;
      since = game.LogMark();
      ASSERT_TRUE(game.Tap("/Canvas/LevelCompleteMenu/Window/NextButton"));
      for (int k = 0; k < 9; ++k) EXPECT_EQ(game.PrefInt(kKeys[k]), k <= level ? 1 : 0) << "after level " << level << ": " << kKeys[k];
    }
    // "next" on the tenth level: nothing more to play, back to the level list.
    ASSERT_TRUE(game.StepUntilScene("levels", 400));
  }
  {
    GameSession game(data.path(), 2);
    game.Ok({{"op", "load"}, {"scene", "levels"}});
    game.Frames(2);
    for (int level = 2; level <= 10; ++level) EXPECT_FALSE(Locked(game, level)) << "after a restart, level " << level;
    ASSERT_TRUE(game.Tap("/Canvas/BackButton"));
    EXPECT_EQ(game.Scene(), "startMenu");
    EXPECT_TRUE(game.Seen("/Canvas/Jets/Jet0"));
  }
}
