/*
 * Forwards static input calls to the InputSystem that is current at the moment of the call. Reads
 * return what that system latched at the start of the frame. Key, pointer, touch, text and axis
 * feeds go into the system and show up in reads one frame start later. With no system, reads give
 * false, zero or an empty container, and feeds are dropped.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
// Read before any engine exists (or after it is gone), input is simply idle.
InputSystem* Sys() { return InputSystem::Current(); }

// An unmatched name becomes KeyCode::None, which the system's key queries reject, so the caller
// reads false.
KeyCode Named(std::string_view name) {
  const KeyCode k = KeyCodeFromName(name);
  if (k == KeyCode::None && Sys()) Sys()->ReportUnknown("key", name);
  return k;
}

// Keeps MouseKey's sum within the three mouse codes: -1 or 3 would land on some other code.
bool ValidButton(int button) { return button >= 0 && button <= 2; }
KeyCode MouseKey(int button) { return KeyCode(int(KeyCode::Mouse0) + button); }
}  // namespace

bool Input::GetKey(KeyCode key) { return Sys() && Sys()->Key(key); }
bool Input::GetKeyDown(KeyCode key) { return Sys() && Sys()->KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Sys() && Sys()->KeyUp(key); }
bool Input::GetKey(std::string_view name) { return GetKey(Named(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(Named(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(Named(name)); }
bool Input::anyKey() { return Sys() && Sys()->AnyKey(); }
bool Input::anyKeyDown() { return Sys() && Sys()->AnyKeyDown(); }

// An override fed for the axis comes back from both calls unchanged, so the raw form can then
// return something like 0.4.
float Input::GetAxis(std::string_view name) { return Sys() ? Sys()->Axis(name, false) : 0.0f; }
float Input::GetAxisRaw(std::string_view name) { return Sys() ? Sys()->Axis(name, true) : 0.0f; }

bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }
Vec2 Input::mousePosition() { return Sys() ? Sys()->mousePosition() : Vec2(0); }
Vec2 Input::mouseScrollDelta() { return Sys() ? Sys()->scrollDelta() : Vec2(0); }
bool Input::mousePresent() { return Sys() && Sys()->mousePresent(); }

int Input::touchCount() { return Sys() ? int(Sys()->touches().size()) : 0; }

// A bad index yields a default Touch (finger 0, phase Began), which looks like a real one, so
// check touchCount first.
Touch Input::GetTouch(int index) {
  if (!Sys() || index < 0 || index >= int(Sys()->touches().size())) {
    Log::Error("Input.GetTouch: no touch at index " + std::to_string(index));
    return {};
  }
  return Sys()->touches()[size_t(index)];
}

// The static empty vector gives the reference something to bind to. A reference to the system's
// own list sees its contents change at the next frame start.
const std::vector<Touch>& Input::touches() {
  static const std::vector<Touch> none;
  return Sys() ? Sys()->touches() : none;
}

Vec3 Input::acceleration() { return Sys() ? Sys()->acceleration() : Vec3(0); }
// Unlike the feeds below, this skips the queue: a read later in the same frame already sees the
// new value.
void Input::SetAcceleration(const Vec3& g) {
  if (Sys()) Sys()->SetAcceleration(g);
}

void Input::FeedKey(KeyCode key, bool down) {
  if (Sys()) Sys()->FeedKey(key, down);
}
// The move must be queued first, because the button event takes the pointer position current when
// it is latched.
void Input::FeedPointer(Vec2 position, bool down) {
  if (!Sys()) return;
  Sys()->FeedMouseMove(position);
  Sys()->FeedMouseButton(0, down);
}
void Input::FeedPointerMove(Vec2 position) {
  if (Sys()) Sys()->FeedMouseMove(position);
}
void Input::FeedMouseButton(int button, bool down) {
  if (Sys()) Sys()->FeedMouseButton(button, down);
}
void Input::FeedText(std::string_view utf8) {
  if (Sys()) Sys()->FeedText(utf8);
}

const std::string& Input::inputString() {
  static const std::string none;
  return Sys() ? Sys()->frameText() : none;
}

void Input::FeedScroll(float notches) {
  if (Sys()) Sys()->FeedScroll(notches);
}
void Input::FeedTouch(int fingerId, Vec2 position, TouchPhase phase) {
  if (Sys()) Sys()->FeedTouch(fingerId, position, phase);
}
void Input::FeedAxis(std::string_view name, float value) {
  if (Sys()) Sys()->FeedAxis(name, value);
}
void Input::ReleaseAxis(std::string_view name) {
  if (Sys()) Sys()->ReleaseAxis(name);
}

// The match is exact, including case. Keep the list in step with InputSystem::Axis.
bool Input::IsAxisName(std::string_view name) {
  return name == kHorizontal || name == kVertical || name == kMouseX || name == kMouseY || name == kMouseScrollWheel;
}

// Input latches before every other system so the whole frame sees one state.
TRUCK_SYSTEM(InputSystem, 100);

}  // namespace eng
