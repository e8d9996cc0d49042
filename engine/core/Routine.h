#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs at once up to its first wait,
// then is resumed by the engine after the frame's scheduled calls when its wait is over:
//   co_await NextFrame{};  co_await WaitSeconds{1.5f};  co_await WaitUntil{[&] { return op->isDone(); }};
// It ends with its component, or when the component's object is hidden.
#include <coroutine>
#include <exception>
#include <functional>

namespace eng {

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, Seconds, Until };
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;              // game time the wait ends, for Seconds
    int64_t frame = 0;             // frame count when the wait began, for Frame
    std::function<bool()> condition;
    std::exception_ptr error;      // what ended it, reported by the engine with its owner
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    /// A routine that throws ends there; the engine writes the error line naming its component.
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Takes ownership of the coroutine frame away from this object.
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// Resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Resume once this many seconds of game time have passed (never while the time scale is 0).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Resume in the first frame in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace eng
