// Requests about the session: preferences, scenes, frames, the log, the wall clock, quitting.
#include <cmath>

#include <fmt/format.h>

#include "engine/app/AutomationServer.h"
#include "engine/core/Automation.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace eng {

namespace {
using automation::Error;
using automation::Require;
using json = nlohmann::json;

// Bounds one step request. At 60 frames a second this is about 16667 seconds, or a little over
// four and a half hours.
constexpr int64_t kMaxStepFrames = 1000000;

std::string Text(const json& request, const char* field) {
  const json& v = Require(request, field);
  if (!v.is_string()) throw Error(std::string("\"") + field + "\" must be a text");
  return v.get<std::string>();
}

// Accepts whole and fractional numbers alike but refuses values that are not finite, so the frame
// arithmetic in Step and the clock never see them.
double Number(const json& request, const char* field) {
  const json& v = Require(request, field);
  if (!v.is_number()) throw Error(std::string("\"") + field + "\" must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw Error(std::string("\"") + field + "\" must be a finite number");
  return d;
}

// The size check comes first because an unsigned value above INT64_MAX also counts as an integer
// and would turn negative in the conversion. A number written as 2.0 is stored as a float and is
// refused.
int64_t Whole(const json& request, const char* field) {
  const json& v = Require(request, field);
  if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
    throw Error(std::string("\"") + field + "\" is too large");
  if (!v.is_number_integer()) throw Error(std::string("\"") + field + "\" must be a whole number");
  return v.get<int64_t>();
}

// Turns a store that is not open into an error for the driver, so the callers can use the
// reference without a check.
PrefStore& Store() {
  PrefStore* s = PlayerPrefs::Store();
  if (!s) throw Error("the preference store is not open");
  return *s;
}

json PrefsSet(const json& req) {
  const std::string key = Text(req, "key");
  const bool hasInt = req.contains("int"), hasString = req.contains("string");
  // The two flags are equal both when neither value is given and when both are, so one comparison
  // refuses both cases.
  if (hasInt == hasString) throw Error("prefs.set takes \"key\" and exactly one of \"int\" or \"string\"");
  PrefStore& store = Store();
  bool saved;
  if (hasInt) {
    const int64_t v = Whole(req, "int");
    // Checked while still 64 bits wide; after the cast to int a value such as 2147483648 could no
    // longer be told from a valid one.
    if (v < INT32_MIN || v > INT32_MAX) throw Error("\"int\" must fit in 32 bits (" + std::to_string(v) + " does not)");
    saved = store.SetInt(key, int(v));
  } else {
    saved = store.SetString(key, Text(req, "string"));
  }
  // The value is kept for this run either way (prefs.get reads it), but the driver must know it
  // would not survive a restart.
  if (!saved) throw Error("\"" + key + "\" was not saved: " + store.saveError() + " (kept for this run only)");
  return json::object();
}

json PrefsGet(const json& req) {
  const std::string key = Text(req, "key");
  // The kind is asked first, so a missing key answers "absent" instead of a default that would
  // look like a stored value.
  switch (Store().KindOf(key)) {
    case PrefStore::Kind::Int: return {{"int", PlayerPrefs::GetInt(key)}};
    case PrefStore::Kind::String: return {{"string", PlayerPrefs::GetString(key)}};
    case PrefStore::Kind::Absent: break;
  }
  return {{"absent", true}};
}

json PrefsDump(const json&) {
  // Called just for its error when no store is open; otherwise the dump below would have no such
  // check in front of it.
  Store();
  const PrefStore::Contents c = PlayerPrefs::Dump();
  json ints = json::object(), strings = json::object();
  for (const auto& [k, v] : c.ints) ints[k] = v;
  for (const auto& [k, v] : c.strings) strings[k] = v;
  return {{"ints", ints}, {"strings", strings}};
}

std::string NotInBuildList(const std::string& what) {
  return what + " couldn't be loaded because it is not in the build list (content/build.json)";
}

// Loads a scene by name or build position and answers with the scene that is active afterwards. A
// scene outside the build list is both logged and thrown, so it shows in the log as well as in the
// answer to this request.
json Load(const json& req) {
  Engine& e = Engine::Current();
  const bool byName = req.contains("scene"), byIndex = req.contains("index");
  if (byName == byIndex) throw Error("load takes exactly one of \"scene\" (a name) or \"index\" (a build position)");
  SceneSource* source = e.sceneSource();
  int index = -1;
  if (byName) {
    const std::string name = Text(req, "scene");
    index = source ? source->IndexOf(name) : -1;
    if (index < 0) {
      const std::string line = NotInBuildList("Scene '" + name + "'");
      Log::Error(line);
      throw Error(line);
    }
  } else {
    const int64_t i = Whole(req, "index");
    // The range is checked on the 64-bit value, so a huge index cannot wrap into a valid one when
    // it is narrowed to int.
    if (!source || i < 0 || i >= source->SceneCount()) {
      const std::string line = NotInBuildList("Scene with build index " + std::to_string(i));
      Log::Error(line);
      throw Error(line);
    }
    index = int(i);
  }
  std::string error;
  // source is not null here: without a source both branches above have already thrown.
  if (!e.LoadSceneNow(index, error)) throw Error("scene " + source->NameAt(index) + " did not load: " + error);
  return {{"scene", e.ActiveScene().name}, {"index", e.ActiveScene().buildIndex}};
}

// Runs frames by count, by real seconds or by game seconds, and one frame when none is given. The
// frame length is the server's, so "seconds" is simulated time divided into frames, not time
// waited. The answer reports how many frames ran.
json Step(const json& req) {
  Engine& e = Engine::Current();
  const AutomationServer* server = AutomationServer::Current();
  const double dt = server ? server->frameSeconds() : 1.0 / 60;
  const int given = int(req.contains("frames")) + int(req.contains("seconds")) + int(req.contains("game_seconds"));
  if (given > 1) throw Error("step takes one of \"frames\", \"seconds\" or \"game_seconds\"");
  // The game-time loop needs this to follow the engine, since it reads t.time again after each
  // frame.
  const TimeState& t = e.time();
  int64_t ran = 0;
  if (req.contains("game_seconds")) {
    const double seconds = Number(req, "game_seconds");
    if (seconds < 0) throw Error("\"game_seconds\" must not be negative");
    // One frame's game time, as the engine computes it.
    const double perFrame = float(std::min(dt, double(Time::maximumDeltaTime)) * t.timeScale);
    // Refuses early what could never finish. Asking for 0 seconds passes even when time is frozen,
    // because the loop then has nothing to do. At 60 frames a second and time scale 2 a frame
    // passes 1/30 second, provided the maximum delta does not cut it, so 10 game seconds take 300
    // frames.
    if (seconds > 0 && (perFrame <= 0 || seconds / perFrame > double(kMaxStepFrames)))
      throw Error(perFrame <= 0 ? "game time is frozen (time scale 0): " + std::to_string(seconds) +
                                      " game seconds would never pass; step by frames or seconds"
                                : "that many game seconds take more than 1000000 frames at this time scale");
    const double start = t.time;
    // Keeps rounding in the summed time from costing one more frame. It grows with the request:
    // 1e-6 for 1 second, 1e-4 for 100.
    const double tolerance = 1e-6 * std::max(1.0, seconds);
    // Measures the time that really passed instead of computing a frame count, because game code
    // may change the time scale on the way. The frame limit is therefore checked again inside the
    // loop.
    while (t.time - start < seconds - tolerance) {
      if (ran == kMaxStepFrames)
        throw Error("only " + std::to_string(t.time - start) + " of " + std::to_string(seconds) +
                    " game seconds passed in 1000000 frames (the time scale went down to " +
                    std::to_string(t.timeScale) + ")");
      e.Frame(dt);
      ++ran;
    }
  } else {
    int64_t frames = 1;
    if (req.contains("frames")) {
      frames = Whole(req, "frames");
      if (frames < 0) throw Error("\"frames\" must not be negative");
    } else if (req.contains("seconds")) {
      const double seconds = Number(req, "seconds");
      if (seconds < 0) throw Error("\"seconds\" must not be negative");
      // Rounds up to whole frames, less a small allowance for division error. At 60 frames a
      // second 0.5 seconds is 30 frames, not 31, and 0.51 seconds is 30.6 and so becomes 31.
      const double n = std::ceil(seconds / dt - 1e-6);
      // A huge count is replaced by the limit plus one before the cast, since converting a double
      // that does not fit in int64_t is undefined. That value then fails the check below.
      frames = n > double(kMaxStepFrames) ? kMaxStepFrames + 1 : int64_t(std::max(0.0, n));
    }
    if (frames > kMaxStepFrames)
      throw Error("a step runs at most 1000000 frames (asked for " +
                  (req.contains("frames") ? std::to_string(frames) : "more") + ")");
    for (; ran < frames; ++ran) e.Frame(dt);
  }
  return {{"frames", ran},
          {"time", t.time},
          {"unscaled_time", t.unscaledTime},
          {"frame", t.frameCount},
          {"scene", e.ActiveScene().name}};
}

json SceneInfo(const json&) {
  Engine& e = Engine::Current();
  const TimeState& t = e.time();
  return {{"name", e.ActiveScene().name},  {"index", e.ActiveScene().buildIndex}, {"time_scale", t.timeScale},
          {"time", t.time},                {"unscaled_time", t.unscaledTime},     {"frame", t.frameCount}};
}

// Works as a cursor: the driver passes the "next" of one answer as "since" in the following
// request and gets the lines added in between. Without "since" it starts from 0.
json LogLines(const json& req) {
  int64_t since = 0;
  if (req.contains("since")) {
    since = Whole(req, "since");
    if (since < 0) throw Error("\"since\" must not be negative");
  }
  // Read the end first: lines other threads add meanwhile belong to the next request.
  const int64_t next = Log::Next();
  json lines = json::array();
  for (const LogLine& l : Log::Since(since)) {
    if (l.n >= next) break;
    lines.push_back({{"n", l.n}, {"level", LogLevelName(l.level)}, {"text", l.text}});
  }
  // If "since" is already past the end of the log it is handed back unchanged, so the cursor does
  // not move backwards.
  return {{"lines", std::move(lines)}, {"next", std::max(next, since)}};
}

// With neither field this just reads the clock. With both, the set comes first and the advance
// counts from the new time; if the advance then fails, the set has already taken effect.
json ClockOp(const json& req) {
  const std::string range =
      "the years " + std::to_string(Clock::kMinYear) + " to " + std::to_string(Clock::kMaxYear);
  if (req.contains("set")) {
    const std::string when = Text(req, "set");
    Clock::TimePoint ignored;
    // This read serves only to tell a date out of range from a malformed one, so each gets its own
    // message; the parsed time is not used.
    if (Clock::Read(when, ignored) == Clock::Reading::OutOfRange)
      throw Error("\"set\" " + when + " is outside the dates the game supports (" + range + ")");
    if (!Clock::Set(when)) throw Error("\"set\" must be a local date-time YYYY-MM-DDTHH:MM:SS, not " + when);
  }
  if (req.contains("advance_hours")) {
    const double hours = Number(req, "advance_hours");
    if (!Clock::AdvanceHours(hours))
      throw Error("\"advance_hours\" " + fmt::format("{}", hours) + " would take the clock outside the dates the game supports (" +
                  range + ")");
  }
  return {{"now", Clock::Format(Clock::Now())}};
}

// Only leaves a request with the server. The engine is shut down later by RunAutomation, once
// Serve has returned.
json Quit(const json&) {
  AutomationServer* server = AutomationServer::Current();
  if (!server) throw Error("quit is answered only by the automation server");
  server->RequestQuit();
  return json::object();
}
}  // namespace

TRUCK_AUTOMATION_OP(prefs_set, "prefs.set", PrefsSet);
TRUCK_AUTOMATION_OP(prefs_get, "prefs.get", PrefsGet);
TRUCK_AUTOMATION_OP(prefs_dump, "prefs.dump", PrefsDump);
TRUCK_AUTOMATION_OP(load, "load", Load);
TRUCK_AUTOMATION_OP(step, "step", Step);
TRUCK_AUTOMATION_OP(scene, "scene", SceneInfo);
TRUCK_AUTOMATION_OP(log, "log", LogLines);
TRUCK_AUTOMATION_OP(clock, "clock", ClockOp);
TRUCK_AUTOMATION_OP(quit, "quit", Quit);

}  // namespace eng
