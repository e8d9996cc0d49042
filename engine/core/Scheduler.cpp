/*
 * Runs delayed method calls from a heap and resumes waiting coroutines from a list. Both store
 * owner handles that are resolved when an entry comes up, so neither keeps a component alive.
 * Cancelled calls stay in the heap until due and are then recognised by their epoch. Stopped
 * routines leave an empty entry that RunRoutines sweeps out at its end.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace eng {

// A coroutine handle does not free its frame by itself, so routines still waiting are destroyed
// here.
Engine::Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.frame) r.frame.destroy();
}

// ---- scheduled calls ----

Engine::Scheduler::InvokeState& Engine::Scheduler::StateFor(const Component& owner, NameId method) {
  // Creates the state on first use. The reference holds only until the owner's list grows, so use
  // it before running any callback.
  auto& list = invokeStates_[owner.id()];
  for (auto& s : list)
    if (s.method == method) return s;
  list.push_back({method, 0, 0});
  return list.back();
}

void Engine::Scheduler::Schedule(Component& owner, NameId method, float delay, float period) {
  if (!owner.type_ || !owner.type_->Method(method) || owner.type_->Method(method)->isStatic) {
    Log::Error("Trying to Invoke method: " + owner.TypeName() + "." + NameOf(method) + " couldn't be called.");
    return;
  }
  if (period >= 0 && period < 1e-4f) period = 1e-4f;  // a zero period would never let the frame end
  InvokeState& st = StateFor(owner, method);
  ++st.pending;
  // The entry carries the epoch of this moment, and the sequence number keeps calls with equal due
  // times in scheduling order. A negative delay counts as 0.
  schedule_.push_back({time_.time + std::max(0.0f, delay), scheduleSeq_++, owner.handle(), method, period, st.epoch});
  std::push_heap(schedule_.begin(), schedule_.end(), Later{});
}

// The heap is not searched. An entry scheduled at epoch 0 no longer matches once the state is at
// 1, while a call scheduled afterwards copies 1 and runs. Until they come due, cancelled entries
// still count in scheduledCount.
void Engine::Scheduler::Cancel(Component& owner, NameId method) {
  auto it = invokeStates_.find(owner.id());
  if (it == invokeStates_.end()) return;
  for (auto& s : it->second)
    if (method == 0 || s.method == method) {
      ++s.epoch;  // entries of older epochs are dropped when they come up
      s.pending = 0;
    }
}

bool Engine::Scheduler::IsScheduled(const Component& owner, NameId method) const {
  auto it = invokeStates_.find(owner.id());
  if (it == invokeStates_.end()) return false;
  for (auto& s : it->second)
    if ((method == 0 || s.method == method) && s.pending > 0) return true;
  return false;
}

// Nothing runs while the time scale is 0, even calls already due. A call scheduled from a callback
// with no delay is due at `now` and runs in this same pass.
void Engine::Scheduler::RunDueCalls() {
  if (time_.timeScale <= 0) return;
  const double now = time_.time;
  while (!schedule_.empty() && schedule_.front().due <= now) {
    std::pop_heap(schedule_.begin(), schedule_.end(), Later{});
    Scheduled e = schedule_.back();
    schedule_.pop_back();
    auto* c = static_cast<Component*>(Object::Resolve(e.owner));
    if (!c || c->destroying_) {
      invokeStates_.erase(e.owner.id());
      continue;
    }
    InvokeState& st = StateFor(*c, e.method);
    if (st.epoch != e.epoch) continue;  // cancelled
    if (e.period >= 0) {
      // Counted from the old due time, not from `now`, so repeats do not drift and a long frame
      // catches up: due 1.0 with period 0.5 at time 2.1 runs for 1.0, 1.5 and 2.0, then waits for
      // 2.5. It is queued before the method runs, so a Cancel inside the method also stops the
      // next repeat.
      e.due += e.period;
      schedule_.push_back(e);
      std::push_heap(schedule_.begin(), schedule_.end(), Later{});
    } else {
      --st.pending;
    }
    const MethodInfo* m = c->type_->Method(e.method);
    // Starts true so that a method that throws, which skips the assignment, is not also reported
    // as taking an argument.
    bool ok = true;
    Guarded(*c, e.method, [&] { ok = m->invoke(c, Value{}, nullptr); });
    if (!ok)
      Log::Error("Trying to Invoke method: " + c->TypeName() + "." + NameOf(e.method) + " couldn't be called: it takes an argument.");
  }
}

// ---- routines ----

void Engine::Scheduler::StartRoutine(Component& owner, Routine routine) {
  // The routine has already run up to its first wait. On an inactive owner it gets no further: the
  // frame is destroyed here.
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (h.done() || !owner.owner_->activeInHierarchy_) {
    if (h.promise().error) ReportCallbackError(owner, "routine", h.promise().error);  // threw before its first wait
    h.destroy();
    return;
  }
  routines_.push_back({owner.handle(), h});
}

void Engine::Scheduler::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == owner.handle() && r.frame) {
      r.frame.destroy();
      // Only emptied, not erased, because RunRoutines may be going through the list by index.
      r.frame = {};
    }
}

size_t Engine::Scheduler::routineCount() const {
  size_t n = 0;
  for (auto& r : routines_) n += r.frame ? 1 : 0;
  return n;
}

void Engine::Scheduler::RunRoutines() {
  // Routines started during the pass are appended beyond n and wait for the next one.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.frame) continue;
    auto* c = static_cast<Component*>(Object::Resolve(r.owner));
    if (!c || c->destroying_ || !c->owner_->activeInHierarchy_) {
      r.frame.destroy();
      r.frame = {};
      continue;
    }
    auto& p = r.frame.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::None: ready = true; break;
      case Routine::WaitKind::Frame: ready = time_.frameCount > p.frame; break;
      // The scale check also holds back a wait that is already over, such as WaitSeconds{0} while
      // the game is paused.
      case Routine::WaitKind::Seconds: ready = time_.timeScale > 0 && time_.time >= p.until; break;
      case Routine::WaitKind::Until:
        // A condition that throws ends its routine, as a throw inside the routine would.
        if (p.condition && !Guarded(*c, "routine wait condition", [&] { ready = p.condition(); })) {
          r.frame.destroy();
          r.frame = {};
          continue;
        }
        break;
    }
    if (!ready) continue;
    Routine::Handle h = r.frame;
    h.resume();  // may start routines: refer to the entry by index afterwards
    if (h.promise().error) ReportCallbackError(*c, "routine", h.promise().error);
    if (h.done()) {
      h.destroy();
      routines_[i].frame = {};
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.frame; });
}

void Engine::Scheduler::Forget(const Component& c) {
  StopRoutines(c);
  invokeStates_.erase(c.id());
}

}  // namespace eng
