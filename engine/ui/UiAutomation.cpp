// Automation requests served by the UI: `click` and `pointer` (see docs/automation.md). Their
// events are delivered at once, between frames, as the frame's input phase would deliver them.
#include <string>

#include "engine/core/Automation.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

using automation::Error;
using automation::json;
using automation::Require;

EventSystem& Events() {
  EventSystem* e = EventSystem::current();
  if (!e) throw Error("the UI event system is not running");
  return *e;
}

json ClickOp(const json& request) {
  GameObject& element = automation::Address(request);
  return json{{"handled", Events().Click(element)}};
}

json PointerOp(const json& request) {
  const json& ev = Require(request, "event");
  const std::string event = ev.is_string() ? ev.get<std::string>() : "";
  EventSystem& events = Events();

  if (request.contains("position")) {
    const json& pos = request["position"];
    if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number() || !pos[1].is_number())
      throw Error("\"position\" must be [x, y] in pixels of the 1280 x 720 reference screen");
    PointerInput::Kind kind;
    if (event == "down") kind = PointerInput::Kind::Down;
    else if (event == "move") kind = PointerInput::Kind::Move;
    else if (event == "up") kind = PointerInput::Kind::Up;
    else throw Error("with a position, \"event\" must be \"down\", \"move\" or \"up\"");
    const Vec2 screen = UiSystem::ReferenceToScreen(Vec2(pos[0].get<float>(), pos[1].get<float>()));
    const bool handled = events.ProcessPointer(PointerInput::kMouse, kind, screen);
    // The game sees the same pointer in the next frame (buttons, Mouse X / Mouse Y); the UI
    // already has it.
    if (InputSystem* in = InputSystem::Current()) {
      in->FeedMouseMove(screen, true);
      if (kind != PointerInput::Kind::Move) in->FeedMouseButton(0, kind == PointerInput::Kind::Down, true);
    }
    return json{{"handled", handled}};
  }

  GameObject& element = automation::Address(request);
  EventTriggerType type;
  if (event == "down") type = EventTriggerType::PointerDown;
  else if (event == "up") type = EventTriggerType::PointerUp;
  else if (event == "enter") type = EventTriggerType::PointerEnter;
  else if (event == "exit") type = EventTriggerType::PointerExit;
  else throw Error("with an address, \"event\" must be \"down\", \"up\", \"enter\" or \"exit\"");
  return json{{"handled", events.Deliver(element, type)}};
}

}  // namespace

TRUCK_AUTOMATION_OP(click, "click", ClickOp);
TRUCK_AUTOMATION_OP(pointer, "pointer", PointerOp);

}  // namespace eng
