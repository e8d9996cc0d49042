// Each of the three menu layouts, from its own scene, through the real executable and its wire:
// the player's taps lead to a task in the gameplay scene, driven with the chosen vehicle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;
using json = nlohmann::json;

struct Layout {
  const char* scene;
  std::vector<std::pair<std::string, int>> prefs;  // stored before the layout opens
  std::vector<std::string> taps;                   // what the player presses, in order
  const char* gameplayScene;                       // the name the gameplay scene is loaded under
  int task;
  const char* vehicle;
};

const std::string kLevels = "/Canvas/LevelList/Scroll/Viewport/Levels/Level";

const Layout kLayouts[] = {
    // The main path: the showroom (vehicle 1 already bought), then the task list.
    {"MainMenu", {{"1Vehicle0", 1}},
     {"/Canvas/MainMenuPanel/PlayButton", "/Canvas/BusSelection/NextVehicle", "/Canvas/BusSelection/SelectButton",
      "/Canvas/LevelSelection/FirstPanel/Task3", "/Canvas/LevelSelection/PlayButton"},
     "GamePlay", 3, "CrateTruck"},
    // The second layout: its showroom on the vehicle canvas, then its own task list.
    {"MainMenuTest", {{"1Vehicle0", 1}, {"2Vehicle0", 1}},
     {"/Canvas/MenuPanel/PlayButton", "/VehicleCanvas/BusSelection/NextVehicle", "/VehicleCanvas/BusSelection/NextVehicle",
      "/VehicleCanvas/BusSelection/SelectButton", "/Canvas/LevelSelection/FirstPanel/NextPage",
      "/Canvas/LevelSelection/SecondPanel/Task11", "/Canvas/LevelSelection/PlayButton"},
     "GamePlay", 11, "FlatbedTruck"},
    // The name-entry layout has no showroom: the stored vehicle drives. First visit: the name
    // dialogue is closed, then the separate task-list scene, where levels up to 4 are open.
    {"MainMenuUI", {{"SelectedVehicle", 3}, {"lockFrom", 4}},
     {"/Canvas/EnterNameFullScreen/Window/CrossButton", "/Canvas/MenuPanel/PlayButton", kLevels + "2"},
     "TruckGamePlay", 2, "TipperTruck"},
};

const char* const kVehicles[] = {"PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"};

}  // namespace

TEST(MenuLayoutsEndToEnd, EachLayoutLeadsToTheChosenTaskWithTheChosenVehicle) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.scene);
    testsupport::TempDir data;
    GameSession game(data.path());
    for (const auto& [key, value] : layout.prefs) game.SetPref(key, value);
    ASSERT_EQ(game.Ok({{"op", "load"}, {"scene", layout.scene}})["scene"], layout.scene);
    game.Frames(2);

    for (const std::string& tap : layout.taps) ASSERT_TRUE(game.Tap(tap)) << tap;
    // The loading panel waits a second before the gameplay scene loads.
    game.GameSeconds(1.5);
    ASSERT_EQ(game.Scene(), layout.gameplayScene);
    game.Frames(2);

    EXPECT_EQ(game.PrefInt("SelectedTask", -1), layout.task);
    EXPECT_TRUE(game.Seen("/Tasks/Task" + std::to_string(layout.task))) << "the chosen task's objects";
    EXPECT_FALSE(game.Seen("/Tasks/Task" + std::to_string(layout.task == 0 ? 1 : 0))) << "another task's objects";
    for (const char* vehicle : kVehicles)
      EXPECT_EQ(game.Seen(std::string("/Vehicles/") + vehicle), std::string(vehicle) == layout.vehicle) << vehicle;
  }
}
