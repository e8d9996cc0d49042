#include "engine/core/Routine.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// A routine never handed to StartCoroutine has no component to name; its error is still written.
void Discard(Routine::Handle h) {
  if (!h) return;
  if (h.promise().error) ReportCallbackError("routine", h.promise().error);
  h.destroy();
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    Discard(h_);
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() { Discard(h_); }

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
