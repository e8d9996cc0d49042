// Automation requests served by the input module: `key` and `axis` (see docs/automation.md).
#include <string>

#include "engine/core/Automation.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {

using automation::Error;
using automation::json;
using automation::Require;

InputSystem& Sys() {
  InputSystem* s = InputSystem::Current();
  if (!s) throw Error("the input system is not running");
  return *s;
}

// What a key types on a keyboard without a text-input method: letters (capitals while a shift key
// is held), digits, space and a little punctuation. Automation has no platform text input, so a
// key going down types this; in a window SDL's text events do the typing instead.
std::string TypedBy(KeyCode key) {
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, char((shift ? 'A' : 'a') + (int(key) - int(KeyCode::A))));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return std::string(1, char('0' + (int(key) - int(KeyCode::Alpha0))));
  switch (key) {
    case KeyCode::Space: return " ";
    case KeyCode::Minus: return shift ? "_" : "-";
    case KeyCode::Period: return ".";
    default: return {};
  }
}

json KeyOp(const json& request) {
  const json& name = Require(request, "key");
  if (!name.is_string()) throw Error("\"key\" must be a key name such as \"Escape\", \"F5\" or \"W\"");
  const KeyCode key = KeyCodeFromName(name.get<std::string>());
  if (key == KeyCode::None || key >= KeyCode::Mouse0)
    throw Error("unknown key \"" + name.get<std::string>() + "\" (names such as Escape, F5, W, UpArrow, Space)");
  const json& event = Require(request, "event");
  const std::string e = event.is_string() ? event.get<std::string>() : "";
  InputSystem& in = Sys();
  if (e == "down") in.FeedKey(key, true);
  else if (e == "up") in.FeedKey(key, false);
  else if (e == "tap") {
    // The latch holds the release back by one frame, so the key is down in the next frame only.
    in.FeedKey(key, true);
    in.FeedKey(key, false);
  } else {
    throw Error("\"event\" must be \"down\", \"up\" or \"tap\"");
  }
  if (e != "up") in.FeedText(TypedBy(key));
  return json::object();
}

json AxisOp(const json& request) {
  const json& name = Require(request, "name");
  if (!name.is_string() || !Input::IsAxisName(name.get<std::string>()))
    throw Error("unknown axis " + name.dump() +
                " (Horizontal, Vertical, Mouse X, Mouse Y or Mouse ScrollWheel)");
  const json& value = Require(request, "value");
  if (value.is_null()) {  // hands the axis back to the keys and the pointer
    Input::ReleaseAxis(name.get<std::string>());
    return json::object();
  }
  if (!value.is_number()) throw Error("\"value\" must be a number, or null to release the axis");
  Sys().FeedAxis(name.get<std::string>(), value.get<float>());
  return json::object();
}

}  // namespace

TRUCK_AUTOMATION_OP(key, "key", KeyOp);
TRUCK_AUTOMATION_OP(axis, "axis", AxisOp);

}  // namespace eng
