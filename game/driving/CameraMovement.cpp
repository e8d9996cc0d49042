/*
 * Follows target by a share of the remaining distance and by a capped turn, once Start has
 * disabled any DragMouseOrbit on the same object.
 */
#include "game/driving/CameraMovement.h"

#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/camera/DragMouseOrbit.h"

void CameraMovement::Start() {
  if (auto* drag = gameObject().GetComponent<eng::DragMouseOrbit>()) drag->SetEnabled(false);
}

void CameraMovement::Update() {
  if (!target) return;
  const float dt = eng::Time::deltaTime();
  eng::Transform& t = transform();
  t.SetPosition(glm::mix(t.GetPosition(), target->GetPosition(), eng::Clamp01(dt * 10)));
  const eng::Quat from = t.GetRotation(), to = target->GetRotation();
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
  const float maxStep = dt * 100;
  // With dt 0.02 the cap is 2 degrees: a gap of 10 slerps by 0.2, while a gap of 2 or less lands
  // exactly on the target, which also keeps a zero angle out of the division.
  t.SetRotation(angle <= maxStep || angle <= 0 ? to : glm::slerp(from, to, maxStep / angle));
}

void CameraMovement::reflect(eng::Registry& r) {
  using Self = CameraMovement;
  r.Component<Self>("CameraMovement").Base<eng::Behaviour>() TRUCK_FIELDS(target);
}
TRUCK_REFLECT(CameraMovement);
