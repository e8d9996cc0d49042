/*
 * Makes a UI element turn like a wheel under the pointer. OnPointerDown records the pointer's
 * angle round the centre, OnDrag adds the change since the last event to angle_, and OnPointerUp
 * lets go so that Update can wind the wheel back. Show follows each change of angle_ to turn the
 * element.
 */
#include "engine/vehicle/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float SteeringWheelControl::value() const {
  return maximumAngle > 0 ? std::clamp(angle_ / maximumAngle, -1.0f, 1.0f) : 0.0f;
}

float SteeringWheelControl::PointerAngle(const Vec2& screen) const {
  Vec2 centre = screen;
  if (auto* rt = gameObject().GetComponent<RectTransform>()) centre = rt->GetScreenCenter();
  // Screen y grows downward, so a growing angle is a clockwise turn as the player sees it.
  return glm::degrees(std::atan2(screen.y - centre.y, screen.x - centre.x));
}

void SteeringWheelControl::OnPointerDown(PointerEventData& data) {
  held_ = true;
  lastPointer_ = PointerAngle(data.position);
}

void SteeringWheelControl::OnDrag(PointerEventData& data) {
  if (!held_) return;
  const float now = PointerAngle(data.position);
  // The difference goes the short way round, so a finger crossing from 179 to -179 degrees adds 2
  // and not -358.
  angle_ = std::clamp(angle_ + DeltaAngle(lastPointer_, now), -maximumAngle, maximumAngle);
  lastPointer_ = now;
  Show();
}

void SteeringWheelControl::OnPointerUp(PointerEventData&) { held_ = false; }

void SteeringWheelControl::Update() {
  if (held_ || angle_ == 0.0f) return;
  // A half turn takes 0.5 s to unwind at 360 degrees per second. Landing on exactly 0 lets the
  // test above end the work.
  angle_ = MoveTowards(angle_, 0.0f, returnSpeed * Time::deltaTime());
  Show();
}

void SteeringWheelControl::Show() {
  // UI rotations about z turn counter-clockwise.
  transform().SetLocalRotation(glm::angleAxis(glm::radians(-angle_), Vec3(0, 0, 1)));
}

void SteeringWheelControl::reflect(Registry& r) {
  using S = SteeringWheelControl;
  using Self = SteeringWheelControl;
  r.Component<Self>("SteeringWheelControl")
      .Base<Behaviour>()
      TRUCK_FIELDS(maximumAngle, returnSpeed)
      .Property<float>("angle", [](const S& s) { return s.angle(); });
}

TRUCK_REFLECT(SteeringWheelControl);

}  // namespace eng
