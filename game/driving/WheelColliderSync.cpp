#include "game/driving/WheelColliderSync.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void WheelColliderSync::Start() {
  if (TyreWheelColliderObject) TyreWheelCollider = TyreWheelColliderObject->GetComponent<eng::WheelCollider>();
}

void WheelColliderSync::Update() {
  eng::WheelCollider* wheel = TyreWheelCollider.get();
  eng::GameObject* node = TyreWheelColliderObject.get();
  if (!wheel || !node) return;
  const float degreesPerSecond = wheel->rpm() / 60 * 360;
  eng::Transform& self = transform();
  // A turn about the model's own x axis: the same quaternion the Euler form gives, one sine.
  self.SetLocalRotation(self.localRotation() *
                        glm::angleAxis(glm::radians(eng::Time::deltaTime() * degreesPerSecond), eng::Vec3(1, 0, 0)));
  const eng::Transform& hanger = node->transform();
  const float travel = wheel->suspensionTravel();
  if (self.parent() == &hanger) {
    // Hung straight from the wheel node under uniform scales, the point `travel` metres down the
    // node's up axis is a fixed offset in the node's own frame: no world matrices to bring up to
    // date for a vehicle that moved this step.
    float scale = 1.0f;
    bool uniform = true;
    for (const eng::Transform* t = &hanger; t && uniform; t = t->parent()) {
      const eng::Vec3& s = t->localScale();
      uniform = s.x == s.y && s.y == s.z && s.x != 0.0f;
      scale *= s.x;
    }
    if (uniform) {
      self.SetLocalPosition(eng::Vec3(0.0f, -travel / scale, 0.0f));
      return;
    }
  }
  self.SetPosition(hanger.GetPosition() - hanger.Up() * travel);
}

void WheelColliderSync::reflect(eng::Registry& r) {
  using T = WheelColliderSync;
  using Self = T;
  r.Component<Self>("WheelColliderSync")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(TyreWheelCollider, TyreWheelColliderObject);
}
TRUCK_REFLECT(WheelColliderSync);
