#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr size_t kKeptLines = 200000;  // a long bot run must not grow without bound
}

struct Log::State {
  std::mutex mutex;  // the SDK simulator and loaders may log from their own threads
  std::deque<LogLine> lines;
  int64_t next = 0;
  FILE* file = nullptr;
  bool echo = false;
};

Log::State& Log::state() {
  static State s;
  return s;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({s.next++, level, std::string(text)});
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
    std::fflush(s.file);
  }
}

std::vector<LogLine> Log::Since(int64_t since) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out;
  for (const LogLine& l : s.lines)
    if (l.n >= since) out.push_back(l);
  return out;
}

int64_t Log::Next() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.next;
}

bool Log::Contains(std::string_view text, int64_t since) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const LogLine& l : s.lines)
    if (l.n >= since && l.text == text) return true;
  return false;
}

void Log::SetFile(const std::filesystem::path& file) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  s.file = std::fopen(file.c_str(), "a");
}

void Log::SetEchoToStderr(bool echo) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace eng
