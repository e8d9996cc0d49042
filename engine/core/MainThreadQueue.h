#pragma once
// Work handed to the main thread from other threads (the SDK simulator's callbacks). The one
// lock-protected structure of the engine; drained at the start of each frame.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/CallbackGuard.h"

namespace eng {

class MainThreadQueue {
 public:
  /// Safe from any thread.
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  /// Runs everything posted so far, in order, on the calling (main) thread.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    // Posted work is game code too: one piece that throws is reported and the rest still runs.
    for (auto& w : batch) {
      try {
        w();
      } catch (...) {
        ReportCallbackError("main-thread work", std::current_exception());
      }
    }
  }
  bool Empty() {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace eng
