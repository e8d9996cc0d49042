// From the main menu to a task through the real executable and its wire: play, the showroom, a
// vehicle bought with coins and selected, the task list's second page, the task in GamePlay with
// that vehicle; the back key's exit dialogues in the menu and while driving.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using json = nlohmann::json;

const GameProcess::Env kContent = {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()}};

class Game {
 public:
  explicit Game(const std::filesystem::path& data) : process_(GameProcess::AutomationArgs(data, {"--seed", "5"}), kContent) {}
  json Ok(const json& request) {
    json answer = process_.Request(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  void Tap(const std::string& path) {
    EXPECT_TRUE(Ok({{"op", "click"}, {"path", path}}).value("handled", false)) << path;
    Step(2);
  }
  void Step(int frames) { Ok({{"op", "step"}, {"frames", frames}}); }
  void Escape() {
    Ok({{"op", "key"}, {"key", "Escape"}, {"event", "tap"}});
    Step(3);
  }
  int PrefInt(const std::string& key) {
    json a = Ok({{"op", "prefs.get"}, {"key", key}});
    return a.contains("int") ? a["int"].get<int>() : -1;
  }
  bool Shown(const std::string& path) {
    json a = process_.Request({{"op", "object"}, {"path", path}});
    return a.value("ok", false) && a["active_in_hierarchy"].get<bool>();
  }
  std::string Scene() { return Ok({{"op", "scene"}})["name"].get<std::string>(); }
  float TimeScale() { return Ok({{"op", "platform"}})["time_scale"].get<float>(); }

 private:
  GameProcess process_;
};

const std::string kShowroom = "/Canvas/BusSelection";
const std::string kTasks = "/Canvas/LevelSelection";
const std::string kMenuDialogue = "/Canvas/ExitDialogue(Clone)";

}  // namespace

TEST(MenuEndToEnd, PlayBuyTheSecondVehicleAndDriveTaskTwelveThenLeaveByTheBackKey) {
  testsupport::TempDir data;
  Game game(data.path());
  game.Ok({{"op", "prefs.set"}, {"key", "TotalCoins"}, {"int", 1500}});  // the price of vehicle 1
  EXPECT_EQ(game.Ok({{"op", "load"}, {"scene", "MainMenu"}})["scene"], "MainMenu");
  game.Step(2);

  // The back key in the menu: the exit dialogue at 1/100 speed; no closes it.
  game.Escape();
  EXPECT_TRUE(game.Shown(kMenuDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);
  game.Tap(kMenuDialogue + "/Window/Buttons/NoButton");
  EXPECT_FALSE(game.Shown(kMenuDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);

  game.Tap("/Canvas/MainMenuPanel/PlayButton");
  EXPECT_EQ(game.PrefInt("FreeMode"), 0);
  ASSERT_TRUE(game.Shown(kShowroom));
  EXPECT_FALSE(game.Shown("/Canvas/MainMenuPanel"));
  EXPECT_TRUE(game.Shown("/ShowroomStage/ShowroomCamera"));
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", kShowroom + "/CoinBox/Coins"}, {"component", "Text"}, {"field", "text"}})["value"],
            "1500");

  game.Tap(kShowroom + "/NextVehicle");
  EXPECT_TRUE(game.Shown("/ShowroomStage/Vehicles/Vehicle1"));
  EXPECT_FALSE(game.Shown("/ShowroomStage/Vehicles/Vehicle0"));
  game.Tap(kShowroom + "/SelectButton");
  ASSERT_TRUE(game.Shown(kShowroom + "/AreYouSureDialog"));
  game.Tap(kShowroom + "/AreYouSureDialog/Window/Buttons/YesButton");
  EXPECT_EQ(game.PrefInt("TotalCoins"), 0);
  EXPECT_EQ(game.PrefInt("1Vehicle0"), 1);
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", kShowroom + "/SelectButton/Caption"}, {"component", "Text"}, {"field", "text"}})["value"],
            "下一个");
  game.Tap(kShowroom + "/SelectButton");
  EXPECT_EQ(game.PrefInt("SelectedVehicle"), 1);
  ASSERT_TRUE(game.Shown(kTasks));
  EXPECT_FALSE(game.Shown(kShowroom));

  game.Tap(kTasks + "/FirstPanel/NextPage");
  ASSERT_TRUE(game.Shown(kTasks + "/SecondPanel/Task12"));
  game.Tap(kTasks + "/SecondPanel/Task12");
  EXPECT_EQ(game.PrefInt("SelectedTask"), 12);
  game.Tap(kTasks + "/PlayButton");
  EXPECT_TRUE(game.Shown("/Canvas/Loading"));
  game.Ok({{"op", "step"}, {"game_seconds", 1.5}});
  ASSERT_EQ(game.Scene(), "GamePlay");
  game.Step(2);
  EXPECT_TRUE(game.Shown("/Tasks/Task12"));
  EXPECT_TRUE(game.Shown("/Vehicles/CrateTruck")) << "vehicle 1 drives the task";
  EXPECT_FALSE(game.Shown("/Vehicles/PlainTruck"));

  // The back key while driving: the gameplay exit dialogue; yes takes the player home.
  game.Escape();
  ASSERT_TRUE(game.Shown(kMenuDialogue));
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);
  game.Tap(kMenuDialogue + "/Window/Buttons/YesButton");
  game.Step(2);
  EXPECT_EQ(game.Scene(), "MainMenu");
  EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
}
