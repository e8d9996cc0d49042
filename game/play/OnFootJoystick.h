#pragma once
// The on-foot joystick: a finger pressed on the pad and dragged gives a direction whose length
// grows to 1 at the pad's rim; the knob child follows the finger. Releasing centres it.
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"

class OnFootJoystick : public eng::Behaviour,
                       public eng::IPointerDownHandler,
                       public eng::IDragHandler,
                       public eng::IPointerUpHandler {
 public:
  eng::Ref<eng::GameObject> Knob;
  /// Right is +x, up the screen is +y; length at most 1.
  eng::Vec2 value{0};

  void OnPointerDown(eng::PointerEventData& data) override;
  void OnDrag(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  void OnDisable() override;

  static void reflect(eng::Registry& r);

 private:
  void Follow(eng::Vec2 screen);
  void Centre();
};
