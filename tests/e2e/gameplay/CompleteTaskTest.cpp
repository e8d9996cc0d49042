// A task completed through the real executable and its wire: the saved progress, the time scale
// and the complete panel a player would see.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using json = nlohmann::json;
using namespace std::chrono_literals;

const GameProcess::Env kContent = {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()}};
const std::string kStars = "/Canvas/GameCompletePanel/Window/gameCompleteStars";

class Game {
 public:
  explicit Game(const std::filesystem::path& data) : process_(GameProcess::AutomationArgs(data, {"--seed", "3"}), kContent) {}
  /// Sends a request and insists on an "ok" answer.
  json Ok(const json& request) {
    json answer = process_.Request(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  int PrefInt(const std::string& key) {
    json a = Ok({{"op", "prefs.get"}, {"key", key}});
    return a.contains("int") ? a["int"].get<int>() : 0;
  }
  bool ActiveSelf(const std::string& path) { return Ok({{"op", "object"}, {"path", path}})["active_self"].get<bool>(); }
  GameProcess& process() { return process_; }

 private:
  GameProcess process_;
};

}  // namespace

TEST(GamePlayEndToEnd, CompletingTaskFiveWithThePlainVehicle) {
  testsupport::TempDir data;
  Game game(data.path());
  for (auto [key, value] : {std::pair{"SelectedTask", 5}, {"SelectedVehicle", 0}, {"FreeMode", 0}, {"TotalCoins", 1200},
                            {"lockFrom", 5}})
    game.Ok({{"op", "prefs.set"}, {"key", key}, {"int", value}});

  EXPECT_EQ(game.Ok({{"op", "load"}, {"scene", "GamePlay"}})["scene"], "GamePlay");
  game.Ok({{"op", "step"}, {"frames", 2}});
  EXPECT_TRUE(game.Ok({{"op", "object"}, {"path", "/Tasks/Task5"}})["active_in_hierarchy"].get<bool>());
  EXPECT_FALSE(game.ActiveSelf("/Canvas/GameCompletePanel"));

  const int64_t since = game.Ok({{"op", "log"}})["next"].get<int64_t>();
  game.Ok({{"op", "call"}, {"path", "/GamePlayController"}, {"component", "TruckGamePlay"}, {"method", "JeepGameCompleted"},
           {"args", json::array()}});
  game.Ok({{"op", "step"}, {"game_seconds", 2}});

  EXPECT_EQ(game.PrefInt("TotalCoins"), 1700);
  EXPECT_EQ(game.PrefInt("Star5"), 3);
  EXPECT_EQ(game.PrefInt("lockFrom"), 6) << "completing the highest open task opens the next";
  EXPECT_EQ(game.PrefInt("GCAdShown"), 1);
  EXPECT_FLOAT_EQ(game.Ok({{"op", "scene"}})["time_scale"].get<float>(), 0.01f);

  EXPECT_TRUE(game.ActiveSelf("/Canvas/GameCompletePanel"));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(game.ActiveSelf(kStars + "/Star" + std::to_string(i))) << "star " << i;
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", "/Canvas/GameCompletePanel/Window/EarnedCoinText"}, {"component", "Text"},
                     {"field", "text"}})["value"],
            "500");

  std::vector<std::string> lines;
  const json log = game.Ok({{"op", "log"}, {"since", since}});
  for (const json& l : log["lines"]) lines.push_back(l["text"].get<std::string>());
  for (const char* expected : {"LevelNo 5", "lockFrom ++ ", "lockFrom 6", "Get Ad Type GameComplete"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;

  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

TEST(GamePlayEndToEnd, TheNextButtonCarriesTheNextTaskIntoTheReloadedScene) {
  testsupport::TempDir data;
  Game game(data.path());
  game.Ok({{"op", "prefs.set"}, {"key", "SelectedTask"}, {"int", 5}});
  game.Ok({{"op", "load"}, {"scene", "GamePlay"}});
  game.Ok({{"op", "step"}, {"frames", 2}});
  game.Ok({{"op", "send"}, {"path", "/GamePlayController"}, {"message", "JeepGameCompleted"}});
  game.Ok({{"op", "step"}, {"game_seconds", 2}});
  EXPECT_EQ(game.Ok({{"op", "click"}, {"path", "/Canvas/GameCompletePanel/Window/Buttons/NextButton"}})["handled"], true);
  game.Ok({{"op", "step"}, {"frames", 2}});
  EXPECT_EQ(game.PrefInt("SelectedTask"), 6);
  EXPECT_FLOAT_EQ(game.Ok({{"op", "scene"}})["time_scale"].get<float>(), 1.0f);
  EXPECT_TRUE(game.Ok({{"op", "object"}, {"path", "/Tasks/Task6"}})["active_in_hierarchy"].get<bool>());
  EXPECT_EQ(game.Ok({{"op", "find"}, {"name", "Task5"}})["objects"].size(), 0u);
  EXPECT_EQ(game.Ok({{"op", "get"}, {"path", "/Canvas/HUD/HelpTextController/HelpLine"}, {"component", "Text"},
                     {"field", "text"}})["value"],
            "Pick up the passenger at the bus stop");
}
