// From the main menu to a task through the real executable and its wire: play, the showroom, a
// vehicle bought with coins and selected, the task list's second page, the task in GamePlay with
// that vehicle; the back key's exit dialogues in the menu and while driving.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;
using json = nlohmann::json;

const std::string kShowroom = "/Canvas/BusSelection";
const std::string kTasks = "/Canvas/LevelSelection";
const std::string kMenuDialogue = "/Canvas/ExitDialogue(Clone)";

}  // namespace

TEST(MenuEndToEnd, PlayBuyTheSecondVehicleAndDriveTaskTwelveThenLeaveByTheBackKey) {
  testsupport::TempDir data;
  GameSession game(data.path());
  game.Ok({{"op", "prefs.set"}, {"key", "TotalCoins"}, {"int", 1500}});  // the price of vehicle 1
  EXPECT_EQ(game.Ok({{"op", "load"}, {"scene", "MainMenu"}})["scene"], "MainMenu");
  game.Frames(2);

  // The back key in the menu: the exit dialogue at 1/100 speed; no closes it.
  game.Key("Escape", "tap", 3);
  EXPECT_TRUE(game.Seen(kMenuDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);
  EXPECT_TRUE(game.Tap(kMenuDialogue + "/Window/Buttons/NoButton"));
  EXPECT_FALSE(game.Seen(kMenuDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);

  EXPECT_TRUE(game.Tap("/Canvas/MainMenuPanel/PlayButton"));
  EXPECT_EQ(game.PrefInt("FreeMode", -1), 0);
  ASSERT_TRUE(game.Seen(kShowroom));
  EXPECT_FALSE(game.Seen("/Canvas/MainMenuPanel"));
  EXPECT_TRUE(game.Seen("/ShowroomStage/ShowroomCamera"));
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", kShowroom + "/CoinBox/Coins"}, {"component", "Text"}, {"field", "text"}})["value"],
            "1500");

  EXPECT_TRUE(game.Tap(kShowroom + "/NextVehicle"));
  EXPECT_TRUE(game.Seen("/ShowroomStage/Vehicles/Vehicle1"));
  EXPECT_FALSE(game.Seen("/ShowroomStage/Vehicles/Vehicle0"));
  EXPECT_TRUE(game.Tap(kShowroom + "/SelectButton"));
  ASSERT_TRUE(game.Seen(kShowroom + "/AreYouSureDialog"));
  EXPECT_TRUE(game.Tap(kShowroom + "/AreYouSureDialog/Window/Buttons/YesButton"));
  EXPECT_EQ(game.PrefInt("TotalCoins", -1), 0);
  EXPECT_EQ(game.PrefInt("1Vehicle0", -1), 1);
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", kShowroom + "/SelectButton/Caption"}, {"component", "Text"}, {"field", "text"}})["value"],
            "下一个");
  EXPECT_TRUE(game.Tap(kShowroom + "/SelectButton"));
  EXPECT_EQ(game.PrefInt("SelectedVehicle", -1), 1);
  ASSERT_TRUE(game.Seen(kTasks));
  EXPECT_FALSE(game.Seen(kShowroom));

  EXPECT_TRUE(game.Tap(kTasks + "/FirstPanel/NextPage"));
  ASSERT_TRUE(game.Seen(kTasks + "/SecondPanel/Task12"));
  EXPECT_TRUE(game.Tap(kTasks + "/SecondPanel/Task12"));
  EXPECT_EQ(game.PrefInt("SelectedTask", -1), 12);
  EXPECT_TRUE(game.Tap(kTasks + "/PlayButton"));
  EXPECT_TRUE(game.Seen("/Canvas/Loading"));
  game.Ok({{"op", "step"}, {"game_seconds", 1.5}});
  ASSERT_EQ(game.Scene(), "GamePlay");
  game.Frames(2);
  EXPECT_TRUE(game.Seen("/Tasks/Task12"));
  EXPECT_TRUE(game.Seen("/Vehicles/CrateTruck")) << "vehicle 1 drives the task";
  EXPECT_FALSE(game.Seen("/Vehicles/PlainTruck"));

  // The back key while driving: the gameplay exit dialogue; yes takes the player home.
  game.Key("Escape", "tap", 3);
  ASSERT_TRUE(game.Seen(kMenuDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);
  EXPECT_TRUE(game.Tap(kMenuDialogue + "/Window/Buttons/YesButton"));
  game.Frames(2);
  EXPECT_EQ(game.Scene(), "MainMenu");
  EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
}
