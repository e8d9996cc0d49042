#pragma once
// Delivers pointer events to the UI. At the start of every frame (after input has latched) it
// takes the pointer changes of that frame in order: each press, release and motion is hit-tested
// against the canvases and delivered as enter / exit, down, up, click and drag (see
// PointerEvents.h). While a pointer is on the screen it is hit-tested again every frame, so enter
// and exit follow elements that appear, vanish or move under a still pointer. Touches are pointers
// of their own (a finger on a pedal and another on a steering arrow both work); the mouse is
// pointer -1. A touch that lifts leaves every element it was over.
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class UiSystem;

class EventSystem final : public System {
 public:
  /// The pointer automation's `click` and addressed `pointer` requests press with.
  static constexpr int kAutomationFinger = 1 << 20;

  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  /// The event system of the running engine, or nullptr.
  static EventSystem* current();
  /// True while the mouse, or any finger on the screen, is over an element that catches the pointer.
  static bool IsPointerOverGameObject();
  static bool IsPointerOverGameObject(int pointerId);

  void OnFrameStart() override;

  /// Moves, presses or releases pointer `pointerId` at a screen point and delivers what follows at
  /// once. True when an element took it: a handler reacted to the press (or to the release or
  /// click), or, for a motion, the pointer is over an element.
  bool ProcessPointer(int pointerId, PointerInput::Kind kind, Vec2 screen);
  /// Delivers one event straight to an element (bubbling up to the first handler), without
  /// hit-testing; a down then an up on the same element also clicks it. False when the element is
  /// hidden or nothing reacted.
  bool Deliver(GameObject& element, EventTriggerType event);
  /// A full tap at the centre of an element: enter, down, up, click, exit, as a finger gives them.
  /// False, with nothing delivered, when the element is hidden, has no area on the screen, its
  /// centre is off the screen or covered by another element that catches the pointer (or it has
  /// no graphic that catches the pointer itself); also false when nothing reacted
  /// (a button that is not interactable).
  bool Click(GameObject& element);
  /// The element under a pointer (nullptr when none, or the pointer is not on the screen).
  GameObject* hovered(int pointerId) const;

 private:
  struct Pointer {
    int id = PointerInput::kMouse;
    Vec2 position{0};
    bool pressed = false;
    Ref<GameObject> hit;
    std::vector<Ref<GameObject>> hoverChain;  // the element under the pointer first, then its ancestors
    Ref<GameObject> pressHit;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
    Vec2 pressPosition{0};
  };
  PointerEventData DataFor(const Pointer& p, Vec2 delta) const;
  void Hover(Pointer& p, GameObject* hit, Vec2 delta);
  bool Press(Pointer& p, Vec2 delta);
  bool Release(Pointer& p, Vec2 delta);
  void Leave(Pointer& p);

  std::map<int, Pointer> pointers_;
  Pointer addressed_;  // press state of Deliver
};

}  // namespace eng
