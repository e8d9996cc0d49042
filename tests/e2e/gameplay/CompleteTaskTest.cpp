// A task completed through the real executable and its wire: the saved progress, the time scale
// and the complete panel a player would see.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;
using json = nlohmann::json;
using namespace std::chrono_literals;

const std::string kStars = "/Canvas/GameCompletePanel/Window/gameCompleteStars";

// Reads the object's own flag, so an inactive parent does not turn the answer false; the second
// test reads active_in_hierarchy for Task6, which does depend on the parents.
bool ActiveSelf(GameSession& game, const std::string& path) { return game.Object(path)["active_self"].get<bool>(); }

}  // namespace

TEST(GamePlayEndToEnd, CompletingTaskFiveWithThePlainVehicle) {
  testsupport::TempDir data;
  GameSession game(data.path(), 3);
  // Stored before the scene loads, so the task starts from known progress. lockFrom equals
  // SelectedTask, which makes task 5 the highest open one, the case where completion moves the
  // lock on from 5 to 6.
  for (auto [key, value] : {std::pair{"SelectedTask", 5}, {"SelectedVehicle", 0}, {"FreeMode", 0}, {"TotalCoins", 1200},
                            {"lockFrom", 5}})
    game.SetPref(key, value);

  EXPECT_EQ(game.Ok({{"op", "load"}, {"scene", "GamePlay"}})["scene"], "GamePlay");
  game.Frames(2);
  EXPECT_TRUE(game.Shown("/Tasks/Task5"));
  EXPECT_FALSE(ActiveSelf(game, "/Canvas/GameCompletePanel"));

  // Marked just before the completion call, so the lines written while the scene loaded cannot
  // satisfy the log checks below.
  const int64_t since = game.LogMark();
  game.Ok({{"op", "call"}, {"path", "/GamePlayController"}, {"component", "TruckGamePlay"}, {"method", "JeepGameCompleted"},
           {"args", json::array()}});
  game.GameSeconds(2);

  // The 1200 coins stored above plus the 500 shown in EarnedCoinText give 1700; a change to the
  // reward has to change both expectations.
  EXPECT_EQ(game.PrefInt("TotalCoins"), 1700);
  EXPECT_EQ(game.PrefInt("Star5"), 3);
  EXPECT_EQ(game.PrefInt("lockFrom"), 6) << "completing the highest open task opens the next";
  EXPECT_EQ(game.PrefInt("GCAdShown"), 1);
  EXPECT_FLOAT_EQ(game.TimeScale(), 0.01f);

  EXPECT_TRUE(ActiveSelf(game, "/Canvas/GameCompletePanel"));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ActiveSelf(game, kStars + "/Star" + std::to_string(i))) << "star " << i;
  EXPECT_EQ(game.Label("/Canvas/GameCompletePanel/Window/EarnedCoinText"), "500");

  // Each expected text must equal a whole line, including the trailing space in "lockFrom ++ ",
  // but the order of the lines is not checked.
  const std::vector<std::string> lines = game.LogSince(since);
  for (const char* expected : {"LevelNo 5", "lockFrom ++ ", "lockFrom 6", "Get Ad Type GameComplete"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;

  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

TEST(GamePlayEndToEnd, TheNextButtonCarriesTheNextTaskIntoTheReloadedScene) {
  testsupport::TempDir data;
  GameSession game(data.path(), 3);
  game.Ok({{"op", "prefs.set"}, {"key", "SelectedTask"}, {"int", 5}});
  game.Ok({{"op", "load"}, {"scene", "GamePlay"}});
  game.Ok({{"op", "step"}, {"frames", 2}});
  // Addressed by message name alone, with no component given, unlike the call in the test above.
  game.Ok({{"op", "send"}, {"path", "/GamePlayController"}, {"message", "JeepGameCompleted"}});
  game.GameSeconds(2);
  EXPECT_EQ(game.Ok({{"op", "click"}, {"path", "/Canvas/GameCompletePanel/Window/Buttons/NextButton"}})["handled"], true);
  game.Ok({{"op", "step"}, {"frames", 2}});
  // Pressing next must store the step from 5 to 6, and the checks below then look for task 6 in
  // the reloaded scene.
  EXPECT_EQ(game.PrefInt("SelectedTask"), 6);
  // Completion leaves the scale at 0.01, as the first test checks, so the reloaded scene must be
  // back at full speed.
  EXPECT_FLOAT_EQ(game.Ok({{"op", "scene"}})["time_scale"].get<float>(), 1.0f);
  EXPECT_TRUE(game.Ok({{"op", "object"}, {"path", "/Tasks/Task6"}})["active_in_hierarchy"].get<bool>());
  EXPECT_EQ(game.Ok({{"op", "find"}, {"name", "Task5"}})["objects"].size(), 0u);
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", "/Canvas/HUD/HelpTextController/HelpLine"}, {"component", "Text"},
                     {"field", "text"}})["value"],
            "Pick up the passenger at the bus stop");
}
