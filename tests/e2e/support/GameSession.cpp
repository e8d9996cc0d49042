/*
 * Turns each test action into JSON requests to the running game and picks the wanted value out of
 * the answer. Nearly every helper goes through Ok, which records a test failure but still returns
 * the answer, so the helpers read fields with defaults. Click and Pointer send their event alone,
 * while Tap and Key add a step request after it. The session keeps no state besides the process: a
 * log mark is held by the caller and passed back in.
 */
#include "tests/e2e/support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/support/TestSupport.h"

namespace testsupport {

namespace {
GameProcess::Env WithContent(GameProcess::Env env) {
  // GameProcess lets this entry replace an inherited one, so the tests use the source tree's
  // content whatever the shell has set.
  env.emplace_back("TRUCK_CONTENT_DIR", (SourceDir() / "content").string());
  return env;
}
std::vector<std::string> WithSeed(int seed, std::vector<std::string> extra) {
  extra.insert(extra.begin(), {"--seed", std::to_string(seed)});
  return extra;
}
}  // namespace

GameSession::GameSession(const std::filesystem::path& data, int seed, std::vector<std::string> extra)
    : GameSession(GameProcess::AutomationArgs(data, WithSeed(seed, std::move(extra))), {}) {}

GameSession::GameSession(std::vector<std::string> args, GameProcess::Env env)
    : process_(std::move(args), WithContent(std::move(env))) {}

GameSession::json GameSession::Ok(const json& request) {
  json answer = process_.Request(request);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value. An answer without "ok" counts as a failure too, and a missing answer still throws from
  // Request.
  EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
  return answer;
}

double GameSession::Frames(int n) { return Ok({{"op", "step"}, {"frames", n}}).value("time", 0.0); }
double GameSession::Seconds(double seconds) { return Ok({{"op", "step"}, {"seconds", seconds}}).value("time", 0.0); }
double GameSession::GameSeconds(double seconds) {
  return Ok({{"op", "step"}, {"game_seconds", seconds}}).value("time", 0.0);
}

bool GameSession::Click(const std::string& path) { return Ok({{"op", "click"}, {"path", path}}).value("handled", false); }

bool GameSession::Tap(const std::string& path, int frames) {
  // The result is that of the click itself; the frames stepped afterwards do not change it.
  const bool handled = Click(path);
  Frames(frames);
  return handled;
}

void GameSession::Key(const std::string& key, const std::string& event, int frames) {
  Ok({{"op", "key"}, {"key", key}, {"event", event}});
  Frames(frames);
}

bool GameSession::Pointer(const std::string& path, const std::string& event) {
  return Ok({{"op", "pointer"}, {"path", path}, {"event", event}}).value("handled", false);
}

bool GameSession::Seen(const std::string& path) {
  // Uses Try because a missing object is an expected outcome here, and Ok would turn it into a
  // test failure.
  const json a = Try({{"op", "object"}, {"path", path}});
  return a.value("ok", false) && a.value("active_in_hierarchy", false);
}

GameSession::json GameSession::Get(const std::string& path, const std::string& component, const std::string& field) {
  // On this non-const temporary, [] gives null when "value" is missing, and the result is copied
  // out before the temporary ends.
  return Ok({{"op", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
}

std::string GameSession::Label(const std::string& path) {
  const json v = Get(path, "Text", "text");
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::string GameSession::Scene() { return Ok({{"op", "scene"}}).value("name", std::string()); }
// The fallback of -1 cannot be mistaken for a time scale of 0.
float GameSession::TimeScale() { return Ok({{"op", "scene"}}).value("time_scale", -1.0f); }

int GameSession::PrefInt(const std::string& key, int absent) {
  const json a = Ok({{"op", "prefs.get"}, {"key", key}});
  // Passing absent = -1 lets a caller tell an int of 0 in the answer from no int at all.
  return a.contains("int") ? a["int"].get<int>() : absent;
}

std::string GameSession::PrefString(const std::string& key) {
  const json a = Ok({{"op", "prefs.get"}, {"key", key}});
  return a.contains("string") ? a["string"].get<std::string>() : std::string();
}

void GameSession::SetPref(const std::string& key, int value) { Ok({{"op", "prefs.set"}, {"key", key}, {"int", value}}); }

// Asks without "since" and keeps only "next", ignoring the lines in the answer.
int64_t GameSession::LogMark() { return Ok({{"op", "log"}}).value("next", int64_t(0)); }

std::vector<std::string> GameSession::LogSince(int64_t mark) {
  std::vector<std::string> out;
  const json log = Ok({{"op", "log"}, {"since", mark}});
  for (const json& l : log.value("lines", json::array())) out.push_back(l.value("text", std::string()));
  return out;
}

std::vector<std::string> GameSession::ErrorsSince(int64_t mark) {
  std::vector<std::string> out;
  const json log = Ok({{"op", "log"}, {"since", mark}});
  for (const json& l : log.value("lines", json::array()))
    if (l.value("level", std::string()) == "error") out.push_back(l.value("text", std::string()));
  return out;
}

int GameSession::CountLines(int64_t mark, const std::string& text) {
  const std::vector<std::string> lines = LogSince(mark);
  // Counts lines equal to the whole text; a line that merely contains it does not count.
  return int(std::count(lines.begin(), lines.end(), text));
}

bool GameSession::StepUntilShown(const std::string& path, int frames) {
  // Looks before each step, so something already showing costs no frames. With frames = 20 it
  // looks at 0 and 10, and the return below looks once more after 20.
  for (int n = 0; n < frames; n += 10) {
    if (Seen(path)) return true;
    Frames(10);
  }
  // Without this last look, something that appeared during the final ten frames would be missed.
  return Seen(path);
}

bool GameSession::StepUntilScene(const std::string& name, int frames) {
  // Checks every 5 frames: with frames = 10 the name is compared at 0, at 5 and, in the return,
  // after 10.
  for (int n = 0; n < frames; n += 5) {
    if (Scene() == name) return true;
    Frames(5);
  }
  return Scene() == name;
}

}  // namespace testsupport
