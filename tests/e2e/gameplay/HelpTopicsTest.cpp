// The topic help while driving, through the real executable: the pause panel's "?" opens the list
// of topics over the paused game, each topic opens its panel in place of the list and its own
// button closes it, back on the pause panel; the list's BACK closes it and RESUME drives on.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;

const std::string kPause = "/Canvas/PausePanel";
const std::string kTopics = "/Canvas/TopicHelp/Topics";
const char* const kPanels[] = {"RaceHelp", "ExcavatorModeSwitchHelp", "ExGearBoxHelp", "TruckGearBoxHelp", "AboutDirtHelp"};

TEST(HelpTopicsEndToEnd, ThePausePanelsHelpOpensEachTopicAndEveryPanelClosesByItsOwnButton) {
  testsupport::TempDir data;
  GameSession game(data.path(), 3);
  for (auto [key, value] : {std::pair{"SelectedTask", 0}, {"SelectedVehicle", 0}, {"FreeMode", 0}}) game.SetPref(key, value);
  game.Ok({{"op", "load"}, {"scene", "GamePlay"}});
  game.Frames(2);
  for (const char* panel : kPanels) EXPECT_FALSE(game.Shown(std::string("/Canvas/TopicHelp/") + panel)) << panel;
  EXPECT_FALSE(game.Shown(kTopics));

  ASSERT_TRUE(game.Tap("/Canvas/HUD/PauseButton"));
  const float paused = game.TimeScale();
  EXPECT_LT(paused, 0.01f);
  ASSERT_TRUE(game.Tap(kPause + "/Window/HelpTopicsButton"));
  ASSERT_TRUE(game.Shown(kTopics));
  EXPECT_FALSE(game.Click(kPause + "/Window/Buttons/ResumeButton")) << "the list lies over the pause panel";

  for (const char* panel : kPanels) {
    const std::string path = std::string("/Canvas/TopicHelp/") + panel;
    ASSERT_TRUE(game.Tap(kTopics + "/Window/" + panel + "Button")) << panel;
    EXPECT_TRUE(game.Shown(path)) << panel;
    EXPECT_FALSE(game.Shown(kTopics)) << "the topic replaces the list";
    ASSERT_TRUE(game.Tap(path + "/Window/CloseButton")) << panel;
    EXPECT_FALSE(game.Shown(path)) << panel;
    EXPECT_TRUE(game.Shown(kPause)) << "back on the pause panel";
    EXPECT_FLOAT_EQ(game.TimeScale(), paused) << "the help leaves the game paused";
    ASSERT_TRUE(game.Tap(kPause + "/Window/HelpTopicsButton"));
  }

  ASSERT_TRUE(game.Tap(kTopics + "/Window/Buttons/BackButton"));
  EXPECT_FALSE(game.Shown(kTopics));
  ASSERT_TRUE(game.Tap(kPause + "/Window/Buttons/ResumeButton"));
  EXPECT_FALSE(game.Shown(kPause));
  EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
}

}  // namespace
