#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::Frame;
  h.promise().frame = Time::frameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::Seconds;
  h.promise().until = Time::time() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().wait = Routine::WaitKind::Until;
  h.promise().condition = std::move(condition);
}

}  // namespace eng
