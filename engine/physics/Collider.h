#pragma once
// Collision shapes on scene objects. A collider with an enabled Rigidbody on its object or an
// ancestor moves with that body: the body's solid colliders form one compound, and each trigger
// collider rides along as a body of its own. A collider without one is static; moving its
// Transform teleports it. A hidden object, or a disabled collider, has no body at all.
//
// Contacts: after each physics step the other collider reaches OnTriggerEnter/Exit (when either
// side is a trigger) or OnCollisionEnter/Exit on every component of both colliders' objects, and
// of their rigid bodies' objects when those are different, enabled or not, as long as the object
// is active. Removing a body (disabling, hiding, destroying) ends its contacts silently.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/bullet/PhysicsTypes.h"

namespace eng {

class Rigidbody;

class Collider : public Component {
 public:
  /// A trigger reports overlaps and never pushes or is pushed.
  bool isTrigger = false;
  /// Offset of the shape in the object's own space (scaled with the object).
  Vec3 center{0.0f};

  /// The enabled rigid body on this object or the nearest ancestor that has one, or nullptr.
  Rigidbody* attachedRigidbody() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  /// The shape in the object's own axes, scaled by `scale` (the object's lossy scale), without `center`.
  virtual phys::ShapeDef BuildShape(const Vec3& scale) const = 0;
  /// Where the shape sits in the object's own axes, and how it is turned there.
  virtual Vec3 ShapeOffset(const Vec3& scale) const { return center * glm::abs(scale); }
  virtual Quat ShapeRotation() const { return glm::identity<Quat>(); }
  /// Changes whenever a field the shape is built from changes; a change rebuilds the body.
  virtual uint64_t ShapeHash() const = 0;
  /// Distance from a point in the object's local space to the shape, 0 inside (which collider of a
  /// compound a contact or a ray met).
  virtual float LocalDistance(const Vec3& local) const = 0;
  /// Triangle meshes and height fields: only static or kinematic bodies can hold them.
  virtual bool IsConcave() const { return false; }
  /// False, with the reason, when the fields make no shape (a height field without a grid).
  virtual bool HasShape(std::string& /*why*/) const { return true; }

  /// Tells physics that fields this body is built from were written (the registry's setters call
  /// it; C++ code that writes them on a live body calls it too). Until then the body is not re-keyed.
  void FieldsChanged();

  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);
};

namespace physics_detail {
/// Mixes a value's bytes into a running hash, a word at a time: these hashes are taken of every
/// collider every step, so they stay inline.
inline uint64_t Mix(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; size > 0; p += 8, size = size > 8 ? size - 8 : 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, size < 8 ? size : 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h;
}
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof(T));
}
constexpr uint64_t kHashSeed = 1469598103934665603ull;
}  // namespace physics_detail

}  // namespace eng
