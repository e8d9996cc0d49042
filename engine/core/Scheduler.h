#pragma once
// Internal to the engine: scheduled calls by method name (Invoke, InvokeRepeating) and routines.
// Both run in step 5 of the frame, calls first; both hold handles, so a component that goes
// simply drops out.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class Engine::Scheduler {
 public:
  explicit Scheduler(TimeState& time) : time_(time) {}
  ~Scheduler();

  void Schedule(Component& owner, NameId method, float delay, float period);
  void Cancel(Component& owner, NameId method);  // method 0: all of the owner's
  bool IsScheduled(const Component& owner, NameId method) const;  // method 0: any
  size_t scheduledCount() const { return schedule_.size(); }
  /// Runs the calls that are due, in due-time order (each of several due in one long frame).
  void RunDueCalls();

  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  size_t routineCount() const;
  /// Resumes the routines whose wait is over.
  void RunRoutines();

  /// The component is going: its routines end and its calls are forgotten.
  void Forget(const Component& c);

 private:
  struct Scheduled {
    double due;
    uint64_t seq;
    Handle owner;
    NameId method;
    float period;  // < 0: once
    uint32_t epoch;
  };
  struct Later {
    bool operator()(const Scheduled& a, const Scheduled& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct InvokeState {
    NameId method;
    uint32_t epoch;
    int pending;
  };
  struct RoutineEntry {
    Handle owner;
    Routine::Handle frame;
  };
  InvokeState& StateFor(const Component& owner, NameId method);

  TimeState& time_;
  std::vector<Scheduled> schedule_;  // a heap ordered by (due, seq)
  // Cancelling bumps a per-(component, method) epoch; heap entries of older epochs drop out.
  std::unordered_map<uint64_t, std::vector<InvokeState>> invokeStates_;
  uint64_t scheduleSeq_ = 0;
  std::vector<RoutineEntry> routines_;
};

}  // namespace eng
