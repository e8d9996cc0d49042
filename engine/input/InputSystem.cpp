/*
 * Collects fed events in a queue and, at each frame start, applies them in order to the key,
 * pointer, touch and axis state that queries read. Each key or finger changes state at most once
 * per frame; an event that would change it again stays queued along with later ones on its
 * channel. Pointer changes are also recorded in framePointer_ with their positions. Key axes are
 * advanced last, from the key state just latched.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
InputSystem* g_input = nullptr;

// Key axes move at this rate toward the keys' direction and fall back to 0 at the same rate.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Pointer motion and wheel notches are scaled as on a desktop mouse.
constexpr float kPointerAxisPerPixel = 0.1f;
constexpr float kScrollAxisPerNotch = 0.1f;

KeyCode MouseKey(int button) { return KeyCode(int(KeyCode::Mouse0) + button); }
}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) { g_input = this; }

// If a newer system has registered itself meanwhile, destroying the older one must not clear the
// pointer.
InputSystem::~InputSystem() {
  if (g_input == this) g_input = nullptr;
}

InputSystem* InputSystem::Current() { return g_input; }

// Codes outside the valid range stop here, since SetKey indexes the bitsets without a check.
void InputSystem::FeedKey(KeyCode key, bool down) {
  if (!Valid(key)) return;
  queue_.push_back({.kind = Event::Kind::Key, .code = int(key), .down = down});
}

void InputSystem::FeedMouseMove(Vec2 position, bool uiDelivered) {
  queue_.push_back({.kind = Event::Kind::MouseMove, .position = position, .uiDelivered = uiDelivered});
}

void InputSystem::FeedMouseButton(int button, bool down, bool uiDelivered) {
  if (button < 0 || button > 2) return;
  queue_.push_back({.kind = Event::Kind::MouseButton, .code = button, .down = down, .uiDelivered = uiDelivered});
}

void InputSystem::FeedScroll(float notches) {
  queue_.push_back({.kind = Event::Kind::Scroll, .value = notches});
}

void InputSystem::FeedTouch(int fingerId, Vec2 position, TouchPhase phase, bool uiDelivered) {
  if (phase == TouchPhase::Stationary) return;  // the latch works that out by itself
  queue_.push_back({.kind = Event::Kind::Touch, .code = fingerId, .phase = phase, .position = position,
                    .uiDelivered = uiDelivered});
}

void InputSystem::FeedAxis(std::string_view name, float value) {
  queue_.push_back({.kind = Event::Kind::Axis, .value = value, .axis = std::string(name)});
}

void InputSystem::ReleaseAxis(std::string_view name) {
  queue_.push_back({.kind = Event::Kind::ReleaseAxis, .axis = std::string(name)});
}

// False means "try again next frame". Down then up on a released key: the first sets keys_, down_
// and changed_, the second finds changed_ set and is refused. The repeat test comes first so that
// a redundant event is used up instead of blocking its channel.
bool InputSystem::SetKey(KeyCode k, bool down) {
  const size_t i = size_t(k);
  if (keys_[i] == down) return true;  // a repeat: nothing changes
  if (changed_[i]) return false;
  changed_[i] = true;
  keys_[i] = down;
  (down ? down_ : up_)[i] = true;
  return true;
}

// Repeats SetKey's two tests because SetKey also returns true for a repeat, and a repeat must not
// record a pointer event. Presses coming from a touch are not recorded here, as Apply has already
// recorded them under the finger's id.
bool InputSystem::SetMouseButton(int button, bool down, bool fromTouch, Vec2 position, bool uiDelivered) {
  const size_t i = size_t(MouseKey(button));
  if (keys_[i] == down) return true;
  if (changed_[i]) return false;
  SetKey(MouseKey(button), down);
  if (button == 0 && !fromTouch)
    framePointer_.push_back({PointerInput::kMouse, down ? PointerInput::Kind::Down : PointerInput::Kind::Up,
                             position, uiDelivered});
  return true;
}

// Events with the same number keep their order when one has to wait. Valid keys are positive, the
// mouse is -1, and fingers are offset by 2^32, so finger 5 cannot collide with key code 5. Moves
// share the mouse's channel so that they cannot overtake a waiting release and shift its position.
int64_t InputSystem::Channel(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key: return e.code;
    case Event::Kind::MouseButton:
    case Event::Kind::MouseMove: return -1;
    case Event::Kind::Touch: return (int64_t(1) << 32) + e.code;
    default: return 0;  // scrolls and axis values never wait
  }
}

bool InputSystem::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key:
      return SetKey(KeyCode(e.code), e.down);
    case Event::Kind::MouseButton:
      return SetMouseButton(e.code, e.down, false, mousePosition_, e.uiDelivered);
    case Event::Kind::MouseMove:
      if (!mousePresent_) framePrevMouse_ = e.position;  // the first position is not a motion
      mousePresent_ = true;
      mousePosition_ = e.position;
      framePointer_.push_back({PointerInput::kMouse, PointerInput::Kind::Move, e.position, e.uiDelivered});
      return true;
    case Event::Kind::Scroll:
      pendingScroll_.y += e.value;
      return true;
    case Event::Kind::Axis:
      overrides_[e.axis] = e.value;
      return true;
    case Event::Kind::ReleaseAxis:
      overrides_.erase(e.axis);
      return true;
    case Event::Kind::Touch: {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
      const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
      if (e.phase == TouchPhase::Began) {
        // A second Began for a finger that is still down is used up without effect.
        if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) return true;
        if (touchChanged_[e.code]) return false;
        const bool primary = primaryFinger_ < 0;
        // This finger would press Mouse0, which was already released this frame. SetMouseButton
        // would refuse, and its result is not checked below, so the whole touch waits.
        if (primary && changed_[size_t(KeyCode::Mouse0)] && !keys_[size_t(KeyCode::Mouse0)]) return false;
        touchChanged_[e.code] = true;
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({e.code, e.position, Vec2(0), TouchPhase::Began});
        framePointer_.push_back({e.code, PointerInput::Kind::Down, e.position, e.uiDelivered});
        if (primary) {
          primaryFinger_ = e.code;
          if (!mousePresent_) framePrevMouse_ = e.position;
          mousePresent_ = true;
          mousePosition_ = e.position;
          SetMouseButton(0, true, true, e.position, e.uiDelivered);
        }
        return true;
      }
      // Moves and ends for a finger that is not down are dropped.
      if (it == touches_.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return true;
      if (ending) {
        if (touchChanged_[e.code]) return false;
        // Mouse0 may have been changed this frame by another source, such as the mouse itself. The
        // release below would then be refused, so the end waits.
        if (e.code == primaryFinger_ && changed_[size_t(KeyCode::Mouse0)]) return false;
        touchChanged_[e.code] = true;
      }
      // Several moves can arrive in one frame: x from 10 to 14 to 20 adds 4 and 6, giving a delta
      // of 10.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // A touch that began this frame keeps Began even if it also moved, so readers don't miss its
      // start.
      if (ending) it->phase = e.phase;
      else if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      framePointer_.push_back({e.code, ending ? PointerInput::Kind::Up : PointerInput::Kind::Move, e.position,
                               e.uiDelivered});
      // After the primary finger lifts, fingers already down do not take over the pointer; the
      // next one to begin does.
      if (e.code == primaryFinger_) {
        mousePosition_ = e.position;
        if (ending) {
          SetMouseButton(0, false, true, e.position, e.uiDelivered);
          primaryFinger_ = -1;
        }
      }
      return true;
    }
  }
  return true;
}

// The per-frame flags are cleared before the queue is applied, while keys_ is kept so that held
// keys stay held.
void InputSystem::OnFrameStart() {
  frameText_ = std::move(pendingText_);
  pendingText_.clear();
  down_.reset();
  up_.reset();
  changed_.reset();
  touchChanged_.clear();
  framePointer_.clear();
  // Touches that ended last frame are gone; the others stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  // Must be taken before the queue runs, as it is the base for this frame's mouse delta.
  framePrevMouse_ = mousePosition_;
  pendingScroll_ = Vec2(0);

  // An event that would undo a change already latched this frame waits for the next frame, and
  // so does everything fed after it on the same key, pointer or finger; the others go ahead.
  std::vector<Event> later;
  std::vector<int64_t> blocked;
  // Feeding W down, up, down spreads over three frames. The up is refused and blocks W, so the
  // last down waits untested; applied now it would pass as a repeat and be lost.
  for (Event& e : queue_) {
    const int64_t channel = Channel(e);
    const bool waits = channel != 0 && std::find(blocked.begin(), blocked.end(), channel) != blocked.end();
    if (waits || !Apply(e)) {
      if (!waits) blocked.push_back(channel);
      later.push_back(std::move(e));
    }
  }
  queue_ = std::move(later);

  mouseDelta_ = mousePosition_ - framePrevMouse_;
  scroll_ = pendingScroll_;
  // Unscaled time keeps the axes independent of the game's time scale, and the cap limits the jump
  // after a long frame.
  UpdateKeyAxes(std::min(float(engine_.time().unscaledDeltaTime), Time::maximumDeltaTime));
}

// Opposite keys held together give raw 0, so the value falls back. With dt 0.1 a step is 0.3:
// reversing from 0.6 resets to 0 and reaches -0.3 in the same frame.
void InputSystem::UpdateKeyAxes(float dt) {
  for (KeyAxis* a : {&horizontal_, &vertical_}) {
    const bool neg = keys_[size_t(a->negative[0])] || keys_[size_t(a->negative[1])];
    const bool pos = keys_[size_t(a->positive[0])] || keys_[size_t(a->positive[1])];
    a->raw = float(pos) - float(neg);
    if (a->raw != 0 && a->value * a->raw < 0) a->value = 0;  // reversing snaps through 0
    a->value = a->raw != 0 ? MoveTowards(a->value, a->raw, kAxisSensitivity * dt)
                           : MoveTowards(a->value, 0, kAxisGravity * dt);
  }
}

// Overrides win before the name is checked, so raw and smoothed reads agree. The emptiness test
// avoids building a string when nothing is overridden.
float InputSystem::Axis(std::string_view name, bool raw) {
  if (!overrides_.empty()) {
    auto it = overrides_.find(std::string(name));
    if (it != overrides_.end()) return it->second;
  }
  if (name == Input::kHorizontal) return raw ? horizontal_.raw : horizontal_.value;
  if (name == Input::kVertical) return raw ? vertical_.raw : vertical_.value;
  if (name == Input::kMouseX) return mouseDelta_.x * kPointerAxisPerPixel;
  // Screen y grows downward, so the sign is flipped: moving up 20 pixels gives 2.0.
  if (name == Input::kMouseY) return -mouseDelta_.y * kPointerAxisPerPixel;
  if (name == Input::kMouseScrollWheel) return scroll_.y * kScrollAxisPerNotch;
  ReportUnknown("axis", name);
  return 0;
}

// insert reports true only for a new entry, which limits the log to one line per name. The prefix
// keeps a key and an axis of the same name apart.
void InputSystem::ReportUnknown(const char* what, std::string_view name) {
  if (reportedUnknown_.insert(std::string(what) + " " + std::string(name)).second)
    Log::Error("Input: no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

}  // namespace eng
