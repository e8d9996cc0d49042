#pragma once
// The engine system that owns the physics world of an engine and keeps it in step with the scene.
//
// Every fixed step (OnFixedStep, after the FixedUpdate callbacks) it:
//  1. brings the world up to date: bodies for colliders, rigid bodies and wheels that appeared,
//     changed or went away; poses of Transforms moved from code (teleports; kinematic bodies are
//     moved there with the velocity that implies, unless the jump is large);
//  2. hands the wheels their torques and steer angles, and steps the world once;
//  3. writes dynamic bodies' poses back into their Transforms and wheel readings into the wheels;
//  4. delivers the step's contact begin/end callbacks in the world's order (by body), one side then
//     the other, re-checking before every call that the receiver and the other collider still live
//     and the receiver's object is active.
// A rebuilt body (a changed collider, say) does not end and begin its contacts again.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace eng {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsSystem final : public System {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  /// The physics system of the running engine, or nullptr.
  static PhysicsSystem* Current();

  void OnFixedStep(float dt) override;
  void OnShutdown() override;

  phys::PhysicsWorld& world() { return *world_; }
  /// Brings the world up to date with the scene now; steps and queries do this themselves.
  void Sync();
  /// Puts the bodies of an object and its subtree where their Transforms are, at once, keeping
  /// their velocities; kinematic ones jump rather than sweep (automation's `move`).
  void Teleport(GameObject& object);

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, bool hitTriggers,
               RaycastHit& hit);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                     bool hitTriggers);

  /// The pointer's ray this frame (nullopt: no pointer): OnMouseExit goes to the object whose
  /// collider was under it before, OnMouseEnter to the one under it now, when they differ.
  void UpdateHover(const std::optional<std::pair<Vec3, Vec3>>& originAndDirection);
  GameObject* hovered() const;

  /// Delivers one contact callback to every component of `receiver` (nothing when it is hidden),
  /// as the step does; returns how many components got it.
  static int DeliverContact(GameObject& receiver, phys::ContactEventType kind, Collider& other,
                            const Vec3& point = Vec3(0.0f), const Vec3& relativeVelocity = Vec3(0.0f));

  // Ids in the world, for tests and benchmarks; null while the component has no body.
  phys::BodyId BodyOf(const Component& rigidbodyOrCollider);
  phys::VehicleId VehicleOf(const Rigidbody& body);
  int bodyCount() const;

  /// A field of some collider, rigid body or wheel was written: the next sync re-keys every body.
  static void FieldsChanged();

  // Called by the components as they are enabled and disabled.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  void Add(WheelCollider& w);
  void Remove(WheelCollider& w);
  void ApplyVelocity(Rigidbody& b);
  void ApplyForce(Rigidbody& b, const Vec3& force, bool impulse);
  void QueueMove(Rigidbody& b, const std::optional<Vec3>& position, const std::optional<Quat>& rotation);
  Vec3 VelocityOf(const Rigidbody& b, bool angular) const;
  Vec3 PointVelocity(const Rigidbody& b, const Vec3& point) const;
  bool IsSleeping(const Rigidbody& b) const;
  /// Where a wheel on a vehicle stands on its chassis now; false when it is on none.
  bool WheelPose(const WheelCollider& w, Vec3& position, Quat& rotation) const;

 private:
  struct BodyRec;
  struct Impl;
  std::unique_ptr<phys::PhysicsWorld> world_;  // before impl_: the bodies it names go last
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
