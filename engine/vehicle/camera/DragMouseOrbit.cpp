/*
 * Orbits a camera around a target from a stored yaw, pitch and distance. LateUpdate turns the
 * frame's input into new values and Place computes the transform from them, so the stored values
 * decide the view, not the transform. Start takes the angles over from the transform.
 */
#include "engine/vehicle/camera/DragMouseOrbit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
// Wraps an angle into [-180, 180) so the pitch limits can compare it: 350 becomes 170 - 180 = -10.
// fmod keeps the sign, hence the correction below for inputs under -180.
float SignedAngle(float deg) {
  float a = std::fmod(deg + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

void DragMouseOrbit::Start() {
  const Vec3 e = transform().GetEulerAngles();
  yaw_ = e.y;
  pitch_ = Clamp(SignedAngle(e.x), yMinLimit, yMaxLimit);
}

void DragMouseOrbit::SetAngles(float yawDegrees, float pitchDegrees) {
  yaw_ = yawDegrees;
  pitch_ = Clamp(pitchDegrees, yMinLimit, yMaxLimit);
  // Drops leftover spin, which would otherwise turn the camera away from the new angles in the
  // next LateUpdate.
  velocity_ = Vec2(0.0f);
  Place();
}

void DragMouseOrbit::Place() {
  Transform* t = target.get();
  if (!t) return;
  // Clamps the field itself, so scrolling past a limit doesn't build up travel that must be undone
  // first.
  distance = Clamp(distance, distanceMin, distanceMax);
  const Quat rotation = QuatFromEuler(Vec3(pitch_, yaw_, 0.0f));
  const Vec3 centre = t->GetPosition() + targetOffset;
  transform().SetPositionAndRotation(centre - rotation * Vec3(0.0f, 0.0f, distance), rotation);
}

void DragMouseOrbit::LateUpdate() {
  if (!target) return;
  if (Input::GetMouseButton(0)) {
    velocity_ = Vec2(Input::GetAxis(Input::kMouseX) * xSpeed * 0.02f, -Input::GetAxis(Input::kMouseY) * ySpeed * 0.02f);
  } else if (inertia > 0) {
    // Exponential fade: with inertia 0.3, about 37% of the turn is left after 0.3 seconds.
    velocity_ *= std::exp(-Time::unscaledDeltaTime() / inertia);
    if (glm::length(velocity_) < 1e-4f) velocity_ = Vec2(0.0f);
  } else {
    velocity_ = Vec2(0.0f);
  }
  yaw_ = std::fmod(yaw_ + velocity_.x, 360.0f);
  pitch_ = Clamp(pitch_ + velocity_.y, yMinLimit, yMaxLimit);
  distance -= Input::GetAxis(Input::kMouseScrollWheel) * zoomSpeed;
  Place();
}

void DragMouseOrbit::reflect(Registry& r) {
  using Self = DragMouseOrbit;
  r.Component<Self>("DragMouseOrbit")
      .Base<Component>()
      TRUCK_FIELDS(target, targetOffset, distance, xSpeed, ySpeed, yMinLimit, yMaxLimit, distanceMin, distanceMax,
                   zoomSpeed, inertia)
      .Property<float>("yaw", [](const DragMouseOrbit& o) { return o.yaw(); })
      .Property<float>("pitch", [](const DragMouseOrbit& o) { return o.pitch(); })
      TRUCK_METHODS(Place);
}

TRUCK_REFLECT(DragMouseOrbit);

}  // namespace eng
