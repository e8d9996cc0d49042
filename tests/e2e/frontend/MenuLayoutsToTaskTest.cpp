// Each of the three menu layouts, from its own scene, through the real executable and its wire:
// the player's taps lead to a task in the gameplay scene, driven with the chosen vehicle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using json = nlohmann::json;

const GameProcess::Env kContent = {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()}};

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
    GameProcess game(GameProcess::AutomationArgs(data.path(), {"--seed", "5"}), kContent);
    auto ok = [&](const json& request) {
      json answer = game.Request(request);
      EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
      return answer;
    };
    auto shown = [&](const std::string& path) {
      json a = game.Request({{"op", "object"}, {"path", path}});
      return a.value("ok", false) && a["active_in_hierarchy"].get<bool>();
    };
    for (const auto& [key, value] : layout.prefs) ok({{"op", "prefs.set"}, {"key", key}, {"int", value}});
    ASSERT_EQ(ok({{"op", "load"}, {"scene", layout.scene}})["scene"], layout.scene);
    ok({{"op", "step"}, {"frames", 2}});

    for (const std::string& tap : layout.taps) {
      ASSERT_TRUE(ok({{"op", "click"}, {"path", tap}}).value("handled", false)) << tap;
      ok({{"op", "step"}, {"frames", 2}});
    }
    // The loading panel waits a second before the gameplay scene loads.
    ok({{"op", "step"}, {"game_seconds", 1.5}});
    ASSERT_EQ(ok({{"op", "scene"}})["name"], layout.gameplayScene);
    ok({{"op", "step"}, {"frames", 2}});

    json task = ok({{"op", "prefs.get"}, {"key", "SelectedTask"}});
    EXPECT_EQ(task.value("int", -1), layout.task);
    EXPECT_TRUE(shown("/Tasks/Task" + std::to_string(layout.task))) << "the chosen task's objects";
    EXPECT_FALSE(shown("/Tasks/Task" + std::to_string(layout.task == 0 ? 1 : 0))) << "another task's objects";
    for (const char* vehicle : kVehicles)
      EXPECT_EQ(shown(std::string("/Vehicles/") + vehicle), std::string(vehicle) == layout.vehicle) << vehicle;
  }
}
