#pragma once
// A clock of this process's CPU time, for benchmarks whose figure is work per item: a busy
// machine slows the wall clock but not the work.
#include <chrono>
#include <cstdint>
#include <ctime>

namespace benchsupport {

struct ProcessCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ProcessCpuClock, duration>;
  static constexpr bool is_steady = true;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
  }
};

}  // namespace benchsupport
