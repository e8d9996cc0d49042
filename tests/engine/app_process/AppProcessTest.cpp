// The real executable under automation: the wire, exit statuses, the store, repeatable runs.
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using json = nlohmann::json;
using namespace std::chrono_literals;

// The scenes of tests/engine/app_process/content: Yard (/Depot with two Gates and an Office, a hidden
// /Lights) and Road (/Sign). Engine components only, so any build of the game can load them.
const GameProcess::Env kContent = {
    {"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "tests/engine/app_process/content").string()}};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AppProcess, StandardOutputCarriesOnlyOneJsonAnswerPerRequest) {
  testsupport::TempDir data;
  GameProcess game(GameProcess::AutomationArgs(data.path()), kContent);
  const std::vector<std::string> requests = {
      R"({"op":"scene"})",
      R"({"op":"load","scene":"Nowhere"})",
      R"({"op":"load","scene":"Yard"})",
      "this is not json",
      R"({"op":"step","frames":10})",
      R"({"op":"find","name":"Gate"})",
      R"({"op":"object","path":"/Depot/Gate"})",
      R"({"op":"no.such.op"})",
      R"({"op":"log"})",
  };
  std::string script;
  for (const auto& r : requests) script += r + "\n\n";  // blank lines get no answer
  game.Write(script);
  game.CloseInput();
  ASSERT_EQ(game.Wait(30s), 0) << game.Stderr();  // end of input ends the process normally
  const std::vector<std::string> answers = Lines(game.RemainingOutput());
  ASSERT_EQ(answers.size(), requests.size()) << game.Stderr();
  std::vector<json> parsed;
  for (const auto& line : answers) {
    json a = json::parse(line, nullptr, false);
    ASSERT_TRUE(a.is_object() && a.contains("ok")) << line;
    parsed.push_back(a);
  }
  EXPECT_EQ(parsed[1]["ok"], false);
  EXPECT_EQ(parsed[2], json({{"ok", true}, {"scene", "Yard"}, {"index", 0}}));
  EXPECT_EQ(parsed[3]["ok"], false);
  EXPECT_EQ(parsed[4]["frame"], 10);
  EXPECT_EQ(parsed[5]["objects"].size(), 2u);
  const json& gate = parsed[6];
  ASSERT_EQ(gate["ok"], true) << gate;
  EXPECT_NEAR(gate["position"][0].get<double>(), 8, 1e-4);  // the depot's yaw turns the gate's +Z to +X
  EXPECT_EQ(parsed[7]["error"], "unknown op no.such.op");
  // The log went to standard error and to the data directory, not to standard output.
  const std::string missing = "Scene 'Nowhere' couldn't be loaded because it is not in the build list (content/build.json)";
  EXPECT_NE(game.Stderr().find(missing), std::string::npos);
  bool logged = false;
  for (const json& l : parsed[8]["lines"]) logged = logged || (l["text"] == missing && l["level"] == "error");
  EXPECT_TRUE(logged);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "truckgame.log"));
}

TEST(AppProcess, QuitAnswersThenExitsZeroWithTheStoreClosed) {
  testsupport::TempDir data;
  GameProcess game(GameProcess::AutomationArgs(data.path()), kContent);
  EXPECT_EQ(game.Request({{"op", "prefs.set"}, {"key", "Coins"}, {"int", 5}})["ok"], true);
  EXPECT_EQ(game.Request({{"op", "quit"}}), json({{"ok", true}}));
  EXPECT_EQ(game.Wait(30s), 0) << game.Stderr();  // input still open: quit alone ends it
  EXPECT_EQ(game.RemainingOutput(), "");
  // A clean close folds the write-ahead log back into the store file.
  const auto wal = data.path() / "prefs.sqlite-wal";
  EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
}

TEST(AppProcess, PreferencesPersistAcrossProcessesInOneDataDirectory) {
  testsupport::TempDir data;
  {
    GameProcess first(GameProcess::AutomationArgs(data.path()), kContent);
    first.Request({{"op", "prefs.set"}, {"key", "Coins"}, {"int", 1200}});
    first.Request({{"op", "prefs.set"}, {"key", "Truck"}, {"string", "Hauler 二"}});
    first.CloseInput();
    ASSERT_EQ(first.Wait(30s), 0) << first.Stderr();
  }
  GameProcess second(GameProcess::AutomationArgs(data.path()), kContent);
  EXPECT_EQ(second.Request({{"op", "prefs.get"}, {"key", "Coins"}})["int"], 1200);
  EXPECT_EQ(second.Request({{"op", "prefs.get"}, {"key", "Truck"}})["string"], "Hauler 二");
  EXPECT_EQ(second.Request({{"op", "prefs.get"}, {"key", "Fuel"}})["absent"], true);
  second.Request({{"op", "quit"}});
  EXPECT_EQ(second.Wait(30s), 0);
}

// One scripted session; every answer, in order.
std::vector<std::string> Script(const std::vector<std::string>& flags) {
  testsupport::TempDir data;
  GameProcess game(GameProcess::AutomationArgs(data.path(), flags), kContent);
  std::vector<std::string> answers;
  for (const char* line :
       {R"({"op":"load","index":0})", R"({"op":"step","seconds":0.5})", R"({"op":"find","tag":"Finish"})",
        R"({"op":"object","path":"/Depot/#1"})", R"({"op":"set","path":"/Depot","component":"Transform","field":"localScale","value":[2,2,2]})",
        R"({"op":"load","scene":"Road"})", R"({"op":"step","game_seconds":1.5})", R"({"op":"object","path":"/Sign"})",
        R"({"op":"scene"})", R"({"op":"quit"})"})
    answers.push_back(game.RequestLine(line));
  EXPECT_EQ(game.Wait(30s), 0);
  return answers;
}

TEST(AppProcess, SameSeedSameRequestsAndSameFrameLengthGiveTheSameRun) {
  const auto first = Script({"--seed", "11", "--dt", "0.05"});
  const auto second = Script({"--seed", "11", "--dt", "0.05"});
  EXPECT_EQ(first, second);
  for (const auto& a : first) EXPECT_EQ(json::parse(a)["ok"], true) << a;
  // The frame length is what the answers' times follow.
  const auto other = Script({"--seed", "11", "--dt", "0.04"});
  EXPECT_NE(first[1], other[1]);
}

TEST(AppProcess, ASignalEndsTheSessionCleanly) {
  testsupport::TempDir data;
  GameProcess game(GameProcess::AutomationArgs(data.path()), kContent);
  game.Request({{"op", "prefs.set"}, {"key", "Saved"}, {"int", 1}});
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(30s), 0) << game.Stderr();
  GameProcess again(GameProcess::AutomationArgs(data.path()), kContent);
  EXPECT_EQ(again.Request({{"op", "prefs.get"}, {"key", "Saved"}})["int"], 1);
}

TEST(AppProcess, HeadlessWithoutAutomationRunsTheFirstSceneUntilStopped) {
  testsupport::TempDir data;
  GameProcess game({"--headless", "--data-dir", data.path().string(), "--dt", "0.02"}, kContent);
  // The stop handlers are in place once the start-up line is out; a signal before that would
  // end the process the default way on a slow machine.
  for (int i = 0; i < 600 && game.Stderr().find("truckgame: data in") == std::string::npos; ++i) {
    ASSERT_EQ(game.Wait(50ms), std::nullopt) << game.Stderr();
  }
  EXPECT_EQ(game.Wait(300ms), std::nullopt) << game.Stderr();  // still running: the scene loaded
  game.Signal(SIGINT);
  EXPECT_EQ(game.Wait(30s), 0) << game.Stderr();
  EXPECT_EQ(game.RemainingOutput(), "");
}

TEST(AppProcess, HeadlessWithoutScenesFailsWithAMessage) {
  testsupport::TempDir data, empty;
  GameProcess game({"--headless", "--data-dir", data.path().string()}, {{"TRUCK_CONTENT_DIR", empty.path().string()}});
  EXPECT_EQ(game.Wait(30s), 1);
  EXPECT_NE(game.Stderr().find("the first scene of the build list did not load"), std::string::npos) << game.Stderr();
}

}  // namespace
