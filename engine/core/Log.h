#pragma once
// The engine log: info, warning and error lines, numbered from 0 for the process.
// Lines are echoed to standard error when asked and appended to a log file in the data
// directory once one is set. Tests and automation read them back: the newest from memory,
// older ones from the log file (a sparse index of offsets), so memory stays flat.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
  int64_t n = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Lines numbered `since` and later, in order. A line that left memory is read back from
  /// its log file; lines no file holds are kept up to a cap of 200,000.
  static std::vector<LogLine> Since(int64_t since);
  /// Number of the next line to be written.
  static int64_t Next();
  /// True when a line with exactly this text was written at or after line `since`.
  static bool Contains(std::string_view text, int64_t since = 0);

  /// Appends every later line to this file (creating folders as needed); empty path stops it.
  static void SetFile(const std::filesystem::path& file);
  static void SetEchoToStderr(bool echo);

 private:
  struct State;
  static State& state();
};

}  // namespace eng
