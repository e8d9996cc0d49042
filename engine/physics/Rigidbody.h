#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under physics.
// A dynamic body's pose is written back into its Transform after every physics step; a
// kinematic one follows its Transform (or MovePosition) and pushes dynamic bodies aside.
// Moving the Transform from code teleports the body. The fields take effect at the next
// physics step; velocity and forces go to the body at once when it exists.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;  // kg
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  /// In the object's own frame; the Transform stays at the object's origin.
  Vec3 centerOfMass{0.0f};
  /// Linear and angular damping per second: velocity decays by exp(−drag) each second.
  float drag = 0.0f;
  float angularDrag = 0.05f;

  /// Metres per second, world space.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  /// Radians per second, world space.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  /// Velocity of the body's material point at a world position.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  /// A force through the centre of mass for the next physics step (or an impulse at once).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  bool IsSleeping() const;

  /// Tells physics that fields this body is built from were written (the registry's setters call
  /// it; C++ code that writes them on a live body calls it too). Until then the body is not re-keyed.
  void FieldsChanged();

  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);

 private:
  friend class PhysicsSystem;
  // Kept for when no body exists yet (before the first step, or while hidden).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
};

}  // namespace eng
