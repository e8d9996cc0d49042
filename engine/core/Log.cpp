#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace eng {

namespace {
// The newest lines are kept in memory; older ones are read back from the log file, so a long
// bot run keeps flat memory and still gets every line it asks for.
constexpr size_t kRecentLines = 1024;
// Lines no file holds (no data directory, or its file failed) stay in memory up to this many.
constexpr size_t kUnfiledLines = 200000;
// One file offset is kept per this many lines written to a file.
constexpr int64_t kIndexEvery = 1024;

bool ParseLevel(std::string_view name, LogLevel& level) {
  for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LogLevelName(l)) {
      level = l;
      return true;
    }
  return false;
}
}  // namespace

struct Log::State {
  struct Kept {
    LogLine line;
    bool filed = false;  // the log file holds it: it may leave memory
  };
  // A run of consecutive lines written to one file.
  struct Segment {
    std::filesystem::path path;
    int64_t first = 0;             // number of its first line
    int64_t end = 0;               // one past its last line
    std::vector<int64_t> offsets;  // [i]: where line first + i * kIndexEvery starts
    std::map<int64_t, int> breaks;  // lines whose text holds line breaks, and how many
  };

  std::mutex mutex;  // the SDK simulator and loaders may log from their own threads
  std::deque<Kept> recent;
  std::deque<LogLine> unfiled;
  std::vector<Segment> segments;
  bool indexing = false;  // the last segment is still being written
  int64_t offset = 0;     // where the next line goes in the file
  int64_t next = 0;
  FILE* file = nullptr;
  bool echo = false;

  // Calls `fn` for each line numbered in [since, before) that has left `recent`, in no
  // particular order; stops when `fn` returns true.
  void ForOlder(int64_t since, int64_t before, const std::function<bool(LogLine&&)>& fn) {
    for (const LogLine& l : unfiled)
      if (l.n >= since && l.n < before && fn(LogLine(l))) return;
    for (const Segment& seg : segments)
      if (ReadSegment(seg, std::max(since, seg.first), std::min(before, seg.end), fn)) return;
  }

  static bool ReadSegment(const Segment& seg, int64_t from, int64_t to, const std::function<bool(LogLine&&)>& fn) {
    if (from >= to) return false;
    const size_t block = size_t((from - seg.first) / kIndexEvery);
    if (block >= seg.offsets.size()) return false;
    std::ifstream in(seg.path, std::ios::binary);
    in.seekg(seg.offsets[block]);
    std::string physical;
    for (int64_t n = seg.first + int64_t(block) * kIndexEvery; n < to; ++n) {
      // A line must end in a break: the file may have been removed or cut short.
      if (!std::getline(in, physical) || in.eof()) return false;
      const auto b = seg.breaks.find(n);
      for (int i = 0, extra = b == seg.breaks.end() ? 0 : b->second; i < extra; ++i) {
        std::string more;
        if (!std::getline(in, more) || in.eof()) return false;
        physical += '\n';
        physical += more;
      }
      if (n < from) continue;
      // "[level] text", as Write puts it; anything else means the file is not ours any more.
      const size_t close = physical.find("] ");
      LogLine line;
      if (physical.empty() || physical[0] != '[' || close == std::string::npos ||
          !ParseLevel(std::string_view(physical).substr(1, close - 1), line.level))
        return false;
      line.n = n;
      line.text = physical.substr(close + 2);
      if (fn(std::move(line))) return true;
    }
    return false;
  }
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
  const int64_t n = s.next++;
  std::string record = std::string("[") + LogLevelName(level) + "] ";
  record += text;
  record += '\n';
  if (s.echo) std::fwrite(record.data(), 1, record.size(), stderr);
  bool filed = false;
  if (s.file) {
    const bool ok = std::fwrite(record.data(), 1, record.size(), s.file) == record.size() && std::fflush(s.file) == 0;
    if (ok && s.indexing) {
      State::Segment& seg = s.segments.back();
      if ((n - seg.first) % kIndexEvery == 0) seg.offsets.push_back(s.offset);
      if (const auto breaks = std::count(text.begin(), text.end(), '\n')) seg.breaks[n] = int(breaks);
      seg.end = n + 1;
      s.offset += int64_t(record.size());
      filed = true;
    } else {
      // After a failed write the file's offsets are unknown: later lines stay in memory.
      s.indexing = false;
    }
  }
  s.recent.push_back({{n, level, std::string(text)}, filed});
  while (s.recent.size() > kRecentLines) {
    if (!s.recent.front().filed) {
      s.unfiled.push_back(std::move(s.recent.front().line));
      if (s.unfiled.size() > kUnfiledLines) s.unfiled.pop_front();
    }
    s.recent.pop_front();
  }
}

std::vector<LogLine> Log::Since(int64_t since) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out;
  const int64_t recentFirst = s.recent.empty() ? s.next : s.recent.front().line.n;
  if (since < recentFirst) {
    s.ForOlder(since, recentFirst, [&](LogLine&& l) {
      out.push_back(std::move(l));
      return false;
    });
    std::sort(out.begin(), out.end(), [](const LogLine& a, const LogLine& b) { return a.n < b.n; });
  }
  for (const State::Kept& k : s.recent)
    if (k.line.n >= since) out.push_back(k.line);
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
  for (const State::Kept& k : s.recent)
    if (k.line.n >= since && k.line.text == text) return true;
  const int64_t recentFirst = s.recent.empty() ? s.next : s.recent.front().line.n;
  bool found = false;
  if (since < recentFirst) s.ForOlder(since, recentFirst, [&](LogLine&& l) { return found = l.text == text; });
  return found;
}

void Log::SetFile(const std::filesystem::path& file) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.indexing = false;
  if (!s.segments.empty() && s.segments.back().first == s.segments.back().end) s.segments.pop_back();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  s.file = std::fopen(file.c_str(), "a");
  if (!s.file || std::fseek(s.file, 0, SEEK_END) != 0) return;
  const long end = std::ftell(s.file);
  if (end < 0) return;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  s.segments.push_back({ec ? file : absolute, s.next, s.next, {}, {}});
  s.offset = end;
  s.indexing = true;
}

void Log::SetEchoToStderr(bool echo) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace eng
