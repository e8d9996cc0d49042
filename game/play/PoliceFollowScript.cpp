/*
 * Refreshes the AI driver's target and the cached reset point once per frame. ResetPos relies on
 * whatever the last Update found.
 */
#include "game/play/PoliceFollowScript.h"

#include "engine/reflect/Members.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/reflect/Registry.h"

void PoliceFollowScript::Update() {
  eng::GameObject* reset = eng::GameObject::FindWithTag("PoliceResetPoint");
  // Set to null when the tagged object is not found, which makes ResetPos do nothing instead of
  // using an old place.
  PoliceCarResetPoint = reset ? &reset->transform() : nullptr;
  if (CarAiScript && jeep && jeep->transform().childCount() > 0) CarAiScript->SetTarget(jeep->transform().GetChild(0));
}

void PoliceFollowScript::ResetPos() {
  // Only the position is set; the rotation is left alone.
  if (PoliceCar && PoliceCarResetPoint) PoliceCar->SetPosition(PoliceCarResetPoint->GetPosition());
}

void PoliceFollowScript::reflect(eng::Registry& r) {
  using Self = PoliceFollowScript;
  r.Component<Self>("PoliceFollowScript").Base<eng::Behaviour>()
      TRUCK_FIELDS(jeep, CarAiScript, PoliceCar, PoliceCarResetPoint) TRUCK_METHODS(ResetPos);
}
TRUCK_REFLECT(PoliceFollowScript);
