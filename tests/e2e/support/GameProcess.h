#pragma once
// Starts the real game executable (build/truckgame) with pipes on its standard input and output,
// for end-to-end tests that drive it through the automation interface.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace testsupport {

class GameProcess {
 public:
  using json = nlohmann::json;
  using Env = std::vector<std::pair<std::string, std::string>>;

  /// Starts the executable with `args` (after its name); `env` adds to or replaces the environment.
  /// Standard error goes to a file (see Stderr()), so a chatty log can never block the game.
  explicit GameProcess(std::vector<std::string> args, Env env = {});
  /// `truckgame --headless --automation --data-dir dataDir` followed by `extra`.
  static std::vector<std::string> AutomationArgs(const std::filesystem::path& dataDir, std::vector<std::string> extra = {});
  /// Kills the process if it still runs.
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  /// Sends one request and returns its answer; throws std::runtime_error when no answer line comes in time.
  json Request(const json& request);
  /// Sends a raw line (a line break is added) and returns the raw answer line.
  std::string RequestLine(const std::string& line);
  /// Writes raw text to the game's standard input.
  void Write(const std::string& text);
  /// The next line of standard output, or nullopt at end of output or after `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  /// Closes the game's standard input (end of input).
  void CloseInput();
  /// Waits for the process to end: its exit status, 128 + the signal when a signal ended it, or
  /// nullopt when it still runs after `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  /// Everything still unread on standard output, once the process has ended.
  std::string RemainingOutput();
  /// What the process wrote to standard error so far.
  std::string Stderr() const;
  void Signal(int sig);
  void Kill();
  pid_t pid() const { return pid_; }

  /// build/truckgame of the build tree (TRUCK_BUILD_DIR, else the default build directory).
  static std::filesystem::path Executable();

  /// Longest wait for one answer in Request.
  std::chrono::milliseconds answerTimeout{60000};

 private:
  TempDir dir_;  // holds the standard-error file
  pid_t pid_ = -1;
  int in_ = -1;   // the game's standard input
  int out_ = -1;  // the game's standard output
  std::string buffer_;
  bool outEnded_ = false;
  std::optional<int> status_;
};

}  // namespace testsupport
