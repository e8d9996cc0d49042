#pragma once
// The real game executable on the source tree's content, driven through its automation wire the
// way the end-to-end tests use it: one request helper shared by all of them.
//
//   testsupport::TempDir data;
//   testsupport::GameSession game(data.path());                // seed 5, headless
//   game.Ok({{"op", "load"}, {"scene", "MainMenu"}});
//   ASSERT_TRUE(game.Tap("/Canvas/MainMenuPanel/PlayButton"));  // click, then two frames
//   EXPECT_TRUE(game.Shown("/Canvas/BusSelection"));
//
// The interface, kept small and stable:
// - Ok(request) insists on an "ok" answer (a test failure naming the request otherwise) and returns
//   the answer; Try(request) returns it with no expectation.
// - Frames(n), Seconds(s) (real seconds of frames at the runner's rate), GameSeconds(s) (game time)
//   step the game and return its time.
// - Click(path) is one click, the answer's "handled"; Tap(path, frames = 2) is a click and then
//   `frames` frames; both are [[nodiscard]]: check what the player's tap did.
// - Key(key, event = "tap", frames = 2) is a key event and then `frames` frames; Pointer(path,
//   event) is one pointer event sent straight to the element (holding a pedal down).
// - Shown(path) insists that the object exists (a failure otherwise) and says whether it shows in
//   the hierarchy; Seen(path) is false for a missing object too (a destroyed dialogue); Exists(path).
// - Object(path), Get(path, component, field), Label(path) (a Text's text), Scene(), TimeScale(),
//   Platform().
// - PrefInt(key, absent = 0), PrefString(key), SetPref(key, int).
// - LogMark() (the next log line's number), LogSince(mark) (the texts from there on),
//   ErrorsSince(mark), CountLines(mark, text).
// - StepUntilShown(path, frames), StepUntilScene(name, frames): step 10 (or 5) frames at a time,
//   at most `frames` frames, and say whether it happened.
// - process() is the GameProcess underneath (exit status, standard error, signals).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/GameProcess.h"

namespace testsupport {

class GameSession {
 public:
  using json = nlohmann::json;

  /// `truckgame --headless --automation --data-dir data --seed seed` followed by `extra`.
  explicit GameSession(const std::filesystem::path& data, int seed = 5, std::vector<std::string> extra = {});
  /// Any command line (after the executable's name) and environment; TRUCK_CONTENT_DIR is added.
  GameSession(std::vector<std::string> args, GameProcess::Env env);
  virtual ~GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  json Ok(const json& request);
  json Try(const json& request) { return process_.Request(request); }

  double Frames(int n);
  double Seconds(double seconds);
  double GameSeconds(double seconds);

  [[nodiscard]] bool Click(const std::string& path);
  [[nodiscard]] bool Tap(const std::string& path, int frames = 2);
  void Key(const std::string& key, const std::string& event = "tap", int frames = 2);
  /// One pointer event ("down", "up", "enter", "exit") straight to the element, no hit-test; "handled".
  bool Pointer(const std::string& path, const std::string& event);

  json Object(const std::string& path) { return Ok({{"op", "object"}, {"path", path}}); }
  bool Shown(const std::string& path) { return Object(path).value("active_in_hierarchy", false); }
  bool Seen(const std::string& path);
  bool Exists(const std::string& path) { return Try({{"op", "object"}, {"path", path}}).value("ok", false); }
  json Get(const std::string& path, const std::string& component, const std::string& field);
  std::string Label(const std::string& path);
  std::string Scene();
  float TimeScale();
  json Platform() { return Ok({{"op", "platform"}}); }

  int PrefInt(const std::string& key, int absent = 0);
  std::string PrefString(const std::string& key);
  void SetPref(const std::string& key, int value);

  int64_t LogMark();
  std::vector<std::string> LogSince(int64_t mark);
  std::vector<std::string> ErrorsSince(int64_t mark);
  int CountLines(int64_t mark, const std::string& text);

  bool StepUntilShown(const std::string& path, int frames);
  bool StepUntilScene(const std::string& name, int frames);

  GameProcess& process() { return process_; }

 private:
  GameProcess process_;
};

}  // namespace testsupport
