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
  static bool Set(const std::string& localDateTime);
  static void AdvanceHours(double hours);
  static void Reset();
  /// Local date-time text "YYYY-MM-DDTHH:MM:SS".
  static std::string Format(TimePoint t);
  /// Reads the form Format() writes; false when the text is not a date-time.
  static bool Parse(const std::string& text, TimePoint& out);
};

}  // namespace eng
