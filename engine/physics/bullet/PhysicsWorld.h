#pragma once
// A Bullet rigid-body world behind generational ids: bodies, triggers, ray casts, ray-cast
// vehicles and contact begin/end events, stepped at a fixed rate.
//
// Calls with a stale or null id do nothing and getters return the default value; IsValid
// tells them apart. Contact events are rebuilt by every Step and ordered by body ids.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/bullet/PhysicsTypes.h"

namespace eng::phys {

struct WorldDef {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float touchMargin = 0.01f;  // a manifold point this close (or closer) counts as touching
};

class PhysicsWorld {
 public:
  static constexpr float kFixedStep = 0.02f;

  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Creates a body; returns a null id (and logs why) when the definition cannot be built.
  BodyId CreateBody(const BodyDef& def);
  /// Removes a body and any vehicle built on it. The next Step reports the end of each pair
  /// it was touching in, as an exit event naming the now-stale id.
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  int BodyCount() const;

  BodyType GetType(BodyId id) const;
  /// Changes the motion type at run time; mesh and height-field bodies cannot become dynamic.
  void SetType(BodyId id, BodyType type);
  bool IsTrigger(BodyId id) const;
  uint64_t GetUserData(BodyId id) const;
  float GetMass(BodyId id) const;

  /// Pose of the body origin (not of its centre of mass).
  Pose GetPose(BodyId id) const;
  /// Teleports: no velocity is derived from the jump, and the next step starts here.
  void SetPose(BodyId id, const Vec3& position, const Quat& rotation);
  /// Kinematic bodies: the next Step moves the body there, with the velocity that implies.
  void MoveKinematic(BodyId id, const Vec3& position, const Quat& rotation);

  Vec3 GetLinearVelocity(BodyId id) const;
  /// Dynamic bodies only; a kinematic body's velocity comes from its moves.
  void SetLinearVelocity(BodyId id, const Vec3& velocity);
  Vec3 GetAngularVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, const Vec3& radiansPerSecond);
  /// Velocity of the material point of the body at a world position.
  Vec3 GetPointVelocity(BodyId id, const Vec3& worldPoint) const;
  /// A force through the centre of mass for the next Step only.
  void AddForce(BodyId id, const Vec3& force);
  void AddImpulse(BodyId id, const Vec3& impulse);

  bool IsGravityEnabled(BodyId id) const;
  void SetGravityEnabled(BodyId id, bool enabled);
  void SetFreezeRotation(BodyId id, uint8_t axes);
  bool IsAwake(BodyId id) const;

  Vec3 GetGravity() const;
  void SetGravity(const Vec3& gravity);

  /// Advances the world by dt (one substep); dt <= 0 runs nothing and leaves no events.
  void Step(float dt);
  /// The begin/end events of the last Step, sorted by (a, b).
  const std::vector<ContactEvent>& Events() const;

  /// Closest hit along a ray; direction need not be normalised.
  std::optional<RayHit> RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                const RayFilter& filter = {}) const;
  /// Every body the ray meets (closest point of each), nearest first.
  std::vector<RayHit> RayCastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 const RayFilter& filter = {}) const;

  /// The ray a wheel of a vehicle on `chassis` casts, from -> to: the closest body that takes
  /// contacts and collides with the chassis, the chassis itself left out. Same hits as RayCast
  /// with those filters, found faster for boxes and height fields.
  std::optional<RayHit> WheelRayCast(BodyId chassis, const Vec3& from, const Vec3& to) const;

  /// Builds a ray-cast vehicle on a dynamic chassis; null id (and a log line) if it cannot.
  VehicleId CreateVehicle(const VehicleDef& def);
  void DestroyVehicle(VehicleId id);
  bool IsValid(VehicleId id) const;
  BodyId GetChassis(VehicleId id) const;
  int WheelCount(VehicleId id) const;
  const WheelDef* GetWheelDef(VehicleId id, int wheel) const;
  /// Drive torque at the wheel in N·m; positive pushes forward. Kept until changed.
  void SetWheelMotorTorque(VehicleId id, int wheel, float torque);
  /// Brake torque in N·m (>= 0). A wheel that has motor torque does not brake.
  void SetWheelBrakeTorque(VehicleId id, int wheel, float torque);
  /// Steer angle in degrees; positive turns right.
  void SetWheelSteerAngle(VehicleId id, int wheel, float degrees);
  /// With `pose` false the wheel's position and rotation are left out (zero): placing the wheel
  /// on the chassis is the costly part of a reading.
  WheelState GetWheelState(VehicleId id, int wheel, bool pose = true) const;
  /// Chassis speed along its forward (+Z) axis in m/s; negative when backing up.
  float GetForwardSpeed(VehicleId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::phys
