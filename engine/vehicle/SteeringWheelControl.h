#pragma once
// The vehicle controller's own on-screen steering wheel: a UI element the player turns by dragging
// a finger round its centre. Clockwise on the screen steers right. The wheel turns at most
// maximumAngle either way and springs back to the centre at returnSpeed once let go. It shows its
// angle by turning its own Transform about z.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class SteeringWheelControl final : public Behaviour,
                                   public IPointerDownHandler,
                                   public IPointerUpHandler,
                                   public IDragHandler {
 public:
  float maximumAngle = 180.0f;  // degrees
  float returnSpeed = 360.0f;   // degrees per second

  /// Degrees, positive turned clockwise (right).
  float angle() const { return angle_; }
  /// angle / maximumAngle, −1..1.
  float value() const;
  bool held() const { return held_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void Update() override;

  static void reflect(Registry& r);

 private:
  float PointerAngle(const Vec2& screen) const;
  void Show();
  float angle_ = 0.0f;
  float lastPointer_ = 0.0f;
  bool held_ = false;
};

}  // namespace eng
