/*
 * Keeps the orbit as two angles and a distance, and rebuilds the camera's whole pose from them in
 * LateUpdate, after the frame's Update calls. Mouse or steering input changes the angles, the
 * wheel changes desiredDistance, and currentDistance eases after it. Start must run first, as it
 * seeds the angles from the placed camera.
 */
#include "game/driving/CameraOrbit.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/EventSystem.h"

using eng::Input;

void CameraOrbit::Start() {
  const eng::Vec3 e = transform().GetEulerAngles();
  xDeg = e.y;
  yDeg = e.x;
  // All three start equal, so the first frame has no zoom to catch up on.
  currentDistance = desiredDistance = correctedDistance = distance;
}

void CameraOrbit::LateUpdate() {
  if (!target) return;
  const float dt = eng::Time::deltaTime();
  if (Input::GetMouseButton(0)) {
    if (eng::EventSystem::IsPointerOverGameObject()) return;  // a drag on the HUD is not a camera drag
    xDeg += Input::GetAxis(Input::kMouseX) * xSpeed * 0.02f;
    yDeg -= Input::GetAxis(Input::kMouseY) * ySpeed * 0.02f;
  } else if (Input::GetAxis(Input::kHorizontal) != 0 || Input::GetAxis(Input::kVertical) != 0) {
    // Only yaw swings back; the pitch the player chose stays.
    xDeg = eng::LerpAngle(transform().GetEulerAngles().y, target->GetEulerAngles().y, rotationDampening * dt);
  }
  if (yDeg < -360) yDeg += 360;
  if (yDeg > 360) yDeg -= 360;
  // The clamp is stored, so dragging back from a limit responds at once.
  yDeg = eng::Clamp(yDeg, float(yMinLimit), float(yMaxLimit));
  const eng::Quat rotation = eng::QuatFromEuler(eng::Vec3(yDeg, xDeg, 0));

  // At distance 10, a wheel value of 0.1 with dt 0.02 and zoomRate 40 moves the goal by 0.8, to
  // 9.2.
  desiredDistance -= Input::GetAxis(Input::kMouseScrollWheel) * dt * float(zoomRate) * std::abs(desiredDistance);
  desiredDistance = eng::Clamp(desiredDistance, minDistance, maxDistance);
  correctedDistance = desiredDistance;
  currentDistance = eng::Clamp(eng::Lerp(currentDistance, correctedDistance, dt * zoomDampening), minDistance, maxDistance);

  const eng::Vec3 centre = target->GetPosition() + eng::Vec3(0, targetHeight, 0);
  // Steps back from the raised centre along the view direction, which keeps the centre in the
  // middle of the view.
  transform().SetPositionAndRotation(centre - rotation * eng::Vec3(0, 0, 1) * currentDistance, rotation);
}

void CameraOrbit::reflect(eng::Registry& r) {
  using Self = CameraOrbit;
  r.Component<Self>("CameraOrbit").Base<eng::Behaviour>()
      TRUCK_FIELDS(target, targetHeight, distance, maxDistance, minDistance, xSpeed, ySpeed, yMinLimit, yMaxLimit,
                   zoomRate, rotationDampening, zoomDampening, xDeg, yDeg, currentDistance, desiredDistance,
                   correctedDistance);
}
TRUCK_REFLECT(CameraOrbit);
