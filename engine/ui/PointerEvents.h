#pragma once
// Pointer events of the UI. A component receives them by deriving from the handler interfaces
// next to eng::Behaviour (class PedalButton : public Behaviour, public IPointerDownHandler, ...).
//
// An event goes to the topmost element under the pointer and bubbles up to the first object
// (that element or an ancestor) with an enabled component handling it; every such component on
// that object gets it. Enter and exit go to each object whose subtree the pointer enters or
// leaves, the element under the pointer first. A press that started on an element and is
// released on it is a click.
#include "engine/core/GameObject.h"

namespace eng {

struct PointerEventData {
  int pointerId = -1;      // -1: the mouse; touches: their finger id
  Vec2 position{0};        // screen pixels, origin top-left
  Vec2 delta{0};           // motion since the pointer's previous event
  Vec2 pressPosition{0};   // where the current press began
  Ref<GameObject> pointerEnter;  // the element under the pointer
  Ref<GameObject> pointerPress;  // the element the current press began on
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

/// Pointer motion while pressed, sent to the first handler above the element the press began on.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

}  // namespace eng
