#pragma once
// A wheel of a ray-cast vehicle. Wheel colliders on or below an object with a Rigidbody make that
// body a vehicle: each wheel hangs from its Transform's position (plus `center`), its suspension
// extending up to `suspensionDistance` along the object's −Y, spinning about the object's X axis.
// Torques and the steer angle set here reach the wheel at the next physics step; the readings
// (rpm, suspensionTravel, isGrounded, the pose) are those of the last step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Collider;

class WheelCollider final : public Component {
 public:
  float radius = 0.4f;
  Vec3 center{0.0f};
  float suspensionDistance = 0.35f;  // m, the fully extended length
  float spring = 30000.0f;           // N/m
  float damper = 2500.0f;            // N·s/m
  float mass = 20.0f;                // kg; the ray-cast model has no wheel inertia, so it is not used
  float frictionSlip = 1.5f;         // grip: friction impulse over suspension impulse
  float rollInfluence = 0.25f;       // 1: side forces roll the body with their full lever arm

  float motorTorque = 0.0f;  // N·m, positive drives forward
  float brakeTorque = 0.0f;  // N·m, >= 0; a wheel with motor torque does not brake
  float steerAngle = 0.0f;   // degrees about the body's up axis, positive turns right

  /// Revolutions per minute, positive rolling forward.
  float rpm() const { return rpm_; }
  /// Length of the suspension now, from the wheel's hanging point to the wheel centre (m):
  /// `suspensionDistance` when fully extended, less when compressed.
  float suspensionTravel() const { return suspensionTravel_; }
  bool isGrounded() const { return grounded_; }
  /// The collider the wheel stands on, or nullptr.
  Collider* groundCollider() const;
  Vec3 groundPoint() const { return groundPoint_; }
  /// The wheel centre and its rotation (steer and spin included), for the wheel model.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  /// True while the wheel is part of a vehicle in the physics world.
  bool attached() const { return attached_; }

  /// Tells physics that fields this body is built from were written (the registry's setters call
  /// it; C++ code that writes them on a live body calls it too). Until then the body is not re-keyed.
  void FieldsChanged();

  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);

 private:
  friend class PhysicsSystem;
  float rpm_ = 0.0f;
  float suspensionTravel_ = 0.0f;
  bool grounded_ = false;
  bool attached_ = false;
  // The pose as last read since the step; taken from the vehicle on the first read after it.
  mutable bool poseRead_ = false;
  mutable Vec3 position_{0.0f};
  mutable Quat rotation_{1, 0, 0, 0};
  Vec3 groundPoint_{0.0f};
  Ref<Collider> ground_;
};

}  // namespace eng
