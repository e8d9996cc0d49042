#pragma once
// The wall clock the game reads for dates and times. Automation can set or advance it, so
// date-based rules are testable; by default it is the system clock.
#include <chrono>
#include <string>

namespace eng {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  /// Makes Now() read `localDateTime` ("YYYY-MM-DDTHH:MM:SS", local time). From then on the clock
  /// runs with the engine's unscaled time rather than the system clock, so a scripted run repeats.
  /// False (and the clock unchanged) for text that is not a date-time or lies outside the
  /// supported years.
  static bool Set(const std::string& localDateTime);
  /// False (and the clock unchanged) when the result would leave the supported years.
  static bool AdvanceHours(double hours);
  static void Reset();
  /// Local date-time text "YYYY-MM-DDTHH:MM:SS".
  static std::string Format(TimePoint t);
  /// Dates the game handles: a time point keeps nanoseconds in 64 bits (years 1678 to 2261),
  /// so anything read or computed is held to these years, well inside.
  static constexpr int kMinYear = 1900;
  static constexpr int kMaxYear = 2199;

  enum class Reading { Ok, NotADate, OutOfRange };
  /// Reads the form Format() writes.
  static Reading Read(const std::string& text, TimePoint& out);
  /// Read() == Ok: false when the text is not a date-time or lies outside the supported years.
  static bool Parse(const std::string& text, TimePoint& out) { return Read(text, out) == Reading::Ok; }
};

}  // namespace eng
