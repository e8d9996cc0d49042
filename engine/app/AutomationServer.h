#pragma once
// The automation server: JSON-line requests in, exactly one JSON-line answer out per request (see
// docs/automation.md). Requests are looked up in the registry of engine/core/Automation.h and run
// between frames on the calling (main) thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;
class LineChannel;

class AutomationServer {
 public:
  using json = nlohmann::json;

  /// Serves `engine`; every `step` frame lasts `frameSeconds` of unscaled time. One server at a time.
  AutomationServer(Engine& engine, double frameSeconds = 1.0 / 60);
  ~AutomationServer();
  AutomationServer(const AutomationServer&) = delete;
  AutomationServer& operator=(const AutomationServer&) = delete;

  /// Answers one request line, malformed ones included; the answer has no line break. Never throws.
  std::string HandleLine(std::string_view line);
  /// Answers one parsed request: {"ok": true, ...} or {"ok": false, "error": ...}. Never throws.
  json Handle(const json& request);

  /// Answers every line of `channel` (blank lines are skipped) until end of input, `quit`, or `stop`
  /// returning true; `stop` is asked between requests and at least every `waitMs` while none comes
  /// (a window runner pumps its events there).
  void Serve(LineChannel& channel, const std::function<bool()>& stop = {}, int waitMs = 250);

  /// Set by the `quit` request: the runner shuts the engine down and exits 0.
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  double frameSeconds() const { return frameSeconds_; }
  Engine& engine() const { return engine_; }

  /// The server answering requests, or nullptr.
  static AutomationServer* Current();
  /// Every request the automation interface defines, whichever module serves it.
  static const std::vector<std::string_view>& KnownOps();

 private:
  Engine& engine_;
  double frameSeconds_;
  bool quit_ = false;
};

}  // namespace eng
