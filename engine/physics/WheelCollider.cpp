/*
 * Holds a wheel's settings and the readings the physics system writes into it. Enabling clears the
 * readings and registers the wheel, and disabling unregisters it. The world pose comes from the
 * vehicle once the wheel is attached, and from the object's Transform before that.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Registry.h"

namespace eng {

// The grounded flag decides, so a collider still referenced from an earlier contact is not
// reported by an airborne wheel.
Collider* WheelCollider::groundCollider() const { return grounded_ ? ground_.get() : nullptr; }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (attached_) {
    // Fetched on the first read and then reused. If the fetch fails the flag stays false, so the
    // next call tries again and this one returns the last stored pose.
    if (!poseRead_) {
      const PhysicsSystem* s = PhysicsSystem::Current();
      poseRead_ = s && s->WheelPose(*this, position_, rotation_);
    }
    position = position_;
    rotation = rotation_;
    return;
  }
  // Not on a vehicle (yet): hanging from the object at full extension, unsteered.
  const Transform& t = transform();
  // Multiplying on the right turns the wheel about the object's own Y axis, even when the object
  // is tilted.
  rotation = t.GetRotation() * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0));
  position = t.TransformPoint(center) - t.Up() * suspensionDistance;
}

void WheelCollider::OnEnable() {
  // A copy (Instantiate) carries its template's readings: it is on no vehicle yet.
  attached_ = false;
  // Readings are reset before Add, so nothing the system writes while registering is overwritten.
  grounded_ = false;
  rpm_ = 0.0f;
  suspensionTravel_ = suspensionDistance;
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Add(*this);
}

void WheelCollider::FieldsChanged() { PhysicsSystem::FieldsChanged(); }

void WheelCollider::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Remove(*this);
  attached_ = false;
  grounded_ = false;
  rpm_ = 0.0f;
}

void WheelCollider::reflect(Registry& r) {
  using W = WheelCollider;
  using Self = WheelCollider;
  r.Component<Self>("WheelCollider")
      .Base<Component>()
      TRUCK_FIELDS(radius, center, suspensionDistance, spring, damper, mass, frictionSlip, rollInfluence,
                   motorTorque, brakeTorque, steerAngle)
      .Property<float>("rpm", [](const W& w) { return w.rpm(); })
      .Property<float>("suspensionTravel", [](const W& w) { return w.suspensionTravel(); })
      .Property<bool>("isGrounded", [](const W& w) { return w.isGrounded(); });
}

TRUCK_REFLECT(WheelCollider);

}  // namespace eng
