#include "game/driving/WheelColliderSync.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void WheelColliderSync::Start() {
  if (TyreWheelColliderObject) TyreWheelCollider = TyreWheelColliderObject->GetComponent<eng::WheelCollider>();
}

void WheelColliderSync::Update() {
  if (!TyreWheelCollider || !TyreWheelColliderObject) return;
  const float degreesPerSecond = TyreWheelCollider->rpm() / 60 * 360;
  transform().Rotate(eng::Vec3(eng::Time::deltaTime() * degreesPerSecond, 0, 0));
  const eng::Transform& hanger = TyreWheelColliderObject->transform();
  transform().SetPosition(hanger.GetPosition() - hanger.Up() * TyreWheelCollider->suspensionTravel());
}

void WheelColliderSync::reflect(eng::Registry& r) {
  using T = WheelColliderSync;
  using Self = T;
  r.Component<Self>("WheelColliderSync")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(TyreWheelCollider, TyreWheelColliderObject);
}
TRUCK_REFLECT(WheelColliderSync);
