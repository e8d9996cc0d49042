#include "engine/core/Clock.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <ctime>

namespace eng {

namespace {
std::chrono::system_clock::duration& Offset() {
  static std::chrono::system_clock::duration offset{0};
  return offset;
}
// Once set, the clock is the set moment plus the engine's unscaled time since then.
struct Manual {
  bool on = false;
  Clock::TimePoint base;
  double unscaledAtBase = 0;
};
Manual& manual() {
  static Manual m;
  return m;
}
double EngineSeconds() { return Engine::HasCurrent() ? Time::unscaledTime() : 0.0; }
}  // namespace

Clock::TimePoint Clock::Now() {
  const Manual& m = manual();
  if (m.on)
    return m.base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(EngineSeconds() - m.unscaledAtBase)) + Offset();
  return std::chrono::system_clock::now() + Offset();
}

bool Clock::Parse(const std::string& text, TimePoint& out) {
  std::tm tm{};
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return false;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == -1) return false;
  out = std::chrono::system_clock::from_time_t(t);
  return true;
}

bool Clock::Set(const std::string& localDateTime) {
  TimePoint target;
  if (!Parse(localDateTime, target)) return false;
  manual() = {true, target, EngineSeconds()};
  Offset() = {};
  return true;
}

void Clock::AdvanceHours(double hours) {
  Offset() += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(hours * 3600.0));
}

void Clock::Reset() {
  Offset() = {};
  manual() = {};
}

std::string Clock::Format(TimePoint t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

}  // namespace eng
