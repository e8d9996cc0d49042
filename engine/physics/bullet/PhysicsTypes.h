#pragma once
// Ids and definition structs of the physics world. Plain data: no Bullet types leak out of here.
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng::phys {

/// A body handle: slot index + 1 (so zero means null) and the slot's generation at creation.
struct BodyId {
  uint32_t index1 = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index1 != 0; }
  auto operator<=>(const BodyId&) const = default;
};

/// A vehicle handle, generational like BodyId.
struct VehicleId {
  uint32_t index1 = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index1 != 0; }
  auto operator<=>(const VehicleId&) const = default;
};

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

/// Bits for BodyDef::freezeRotation. Axes are world axes.
enum FreezeRotation : uint8_t {
  kFreezeNone = 0,
  kFreezeX = 1,
  kFreezeY = 2,
  kFreezeZ = 4,
  kFreezeAll = kFreezeX | kFreezeY | kFreezeZ,
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, ConvexHull, TriangleMesh, HeightField, Compound };

/// A grid of heights; the body origin is at sample (0, 0), columns run along +X, rows along +Z.
struct HeightFieldData {
  int columns = 0;
  int rows = 0;
  std::vector<float> heights;  // rows * columns, row-major: heights[row * columns + column]
  Vec3 scale{1.0f};            // x: column spacing, y: height multiplier, z: row spacing
};

struct CompoundChild;

/// One collision shape in the body's own frame. Build it with the named helpers.
struct ShapeDef {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f};         // box
  float radius = 0.5f;            // sphere, capsule
  float height = 2.0f;            // capsule: full height including both caps, along Y
  std::vector<Vec3> points;       // hull points or mesh vertices
  std::vector<uint32_t> indices;  // mesh: three per triangle
  HeightFieldData heightField;
  std::vector<CompoundChild> children;

  static ShapeDef Box(const Vec3& halfExtents);
  static ShapeDef Sphere(float radius);
  static ShapeDef Capsule(float radius, float height);
  static ShapeDef ConvexHull(std::vector<Vec3> points);
  /// Static or kinematic bodies only.
  static ShapeDef TriangleMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  /// Static or kinematic bodies only.
  static ShapeDef HeightField(HeightFieldData data);
  static ShapeDef Compound(std::vector<CompoundChild> children);
};

struct CompoundChild {
  ShapeDef shape;
  Vec3 position{0.0f};
  Quat rotation = glm::identity<Quat>();
};

/// Everything a body is made from. The defaults make a static unit box at the origin.
struct BodyDef {
  BodyType type = BodyType::Static;
  Vec3 position{0.0f};
  Quat rotation = glm::identity<Quat>();
  Vec3 linearVelocity{0.0f};
  Vec3 angularVelocity{0.0f};  // radians per second
  ShapeDef shape;
  float mass = 1.0f;        // used while dynamic
  Vec3 centerOfMass{0.0f};  // in the body frame; the pose stays at the body origin
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float friction = 0.6f;
  float restitution = 0.0f;
  bool gravity = true;
  uint8_t freezeRotation = kFreezeNone;
  uint32_t layer = 0;           // 0..31
  uint32_t mask = 0xffffffffu;  // layers this body touches; both sides must agree
  bool isTrigger = false;       // reports overlaps, never pushes or is pushed
  bool canSleep = true;
  // Bodies that share a group above zero never make a pair: the parts of one vehicle (its chassis
  // and the trigger volumes riding on it) overlap all the time and have nothing to report.
  int group = 0;
  uint64_t userData = 0;
};

/// A BodyDef with every default; spelled out for call sites that read better with it.
BodyDef DefaultBodyDef();

struct Pose {
  Vec3 position{0.0f};
  Quat rotation = glm::identity<Quat>();
};

enum class ContactEventType : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

/// One begin or end of touching between two bodies; a < b. Ids may be stale (body removed).
struct ContactEvent {
  ContactEventType type = ContactEventType::CollisionEnter;
  BodyId a;
  BodyId b;
  bool aIsTrigger = false;
  bool bIsTrigger = false;
  Vec3 point{0.0f};             // deepest touching point (exit: the last one seen)
  Vec3 relativeVelocity{0.0f};  // velocity of a minus velocity of b at the point, before the step
};

struct RayFilter {
  uint32_t mask = 0xffffffffu;  // layers the ray can hit
  bool hitTriggers = false;
  BodyId ignore;  // e.g. the caster's own body
};

struct RayHit {
  BodyId body;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

/// A wheel of a ray-cast vehicle, in the chassis body frame (relative to the body origin).
struct WheelDef {
  Vec3 connection{0.0f};               // top of the suspension
  Vec3 direction{0.0f, -1.0f, 0.0f};   // suspension extends along this
  Vec3 axle{1.0f, 0.0f, 0.0f};         // spin axis, pointing to the chassis' right
  float suspensionRestLength = 0.35f;  // fully extended length; the spring pushes only below it
  float maxSuspensionTravel = 0.25f;   // how far it can compress from the rest length
  float radius = 0.4f;
  float springStiffness = 30000.0f;      // N/m
  float damping = 2500.0f;               // N·s/m
  float frictionSlip = 1.5f;             // grip: friction impulse / suspension impulse
  float rollInfluence = 0.1f;            // 1 = side forces roll the chassis fully, 0 = not at all
  float maxSuspensionForce = 100000.0f;  // N
  bool isFront = false;
};

struct VehicleDef {
  BodyId chassis;  // a dynamic body
  std::vector<WheelDef> wheels;
};

struct WheelState {
  float rpm = 0.0f;                       // positive when rolling forward
  Vec3 position{0.0f};                    // wheel centre, world space
  Quat rotation = glm::identity<Quat>();  // steer and spin included
  float steerAngle = 0.0f;                // degrees, positive turns right
  float suspensionLength = 0.0f;          // connection point to wheel centre now
  float compression = 0.0f;               // rest length minus suspensionLength
  float suspensionForce = 0.0f;           // N
  bool grounded = false;
  Vec3 contactPoint{0.0f};
  Vec3 contactNormal{0.0f};
  BodyId ground;
};

}  // namespace eng::phys
