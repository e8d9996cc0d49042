#include "engine/core/Clock.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {
// Seconds added by AdvanceHours; a double, so no sum of advances can overflow.
double& Offset() {
  static double offset = 0;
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

// The supported years in seconds from the epoch (UTC; a local offset of hours stays far inside
// what a time point holds).
constexpr double kMinSeconds = -2208988800.0;  // 1900-01-01T00:00:00Z
constexpr double kMaxSeconds = 7258118399.0;   // 2199-12-31T23:59:59Z

double SecondsOf(Clock::TimePoint t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }
Clock::TimePoint FromSeconds(double s) {
  return Clock::TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(std::clamp(s, kMinSeconds, kMaxSeconds))));
}
}  // namespace

Clock::TimePoint Clock::Now() {
  // In seconds as a double, clamped before it becomes a time point: hours of play at a huge
  // --dt, or an offset, must not overflow the nanosecond count.
  const Manual& m = manual();
  const double offset = Offset();
  if (m.on) return FromSeconds(SecondsOf(m.base) + (EngineSeconds() - m.unscaledAtBase) + offset);
  return FromSeconds(SecondsOf(std::chrono::system_clock::now()) + offset);
}

Clock::Reading Clock::Read(const std::string& text, TimePoint& out) {
  std::tm tm{};
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return Reading::NotADate;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return Reading::NotADate;
  if (y < kMinYear || y > kMaxYear) return Reading::OutOfRange;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == -1) return Reading::NotADate;
  out = std::chrono::system_clock::from_time_t(t);
  return Reading::Ok;
}

bool Clock::Set(const std::string& localDateTime) {
  TimePoint target;
  if (!Parse(localDateTime, target)) return false;
  manual() = {true, target, EngineSeconds()};
  Offset() = 0;
  return true;
}

bool Clock::AdvanceHours(double hours) {
  const double after = SecondsOf(Now()) + hours * 3600.0;
  if (!std::isfinite(after) || after < kMinSeconds || after > kMaxSeconds) return false;
  Offset() += hours * 3600.0;
  return true;
}

void Clock::Reset() {
  Offset() = 0;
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
