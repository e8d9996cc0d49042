/*
 * Turns a sphere's radius and centre into a physics shape, a hash of its fields and a distance to
 * a local point.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace eng {

using namespace physics_detail;

phys::ShapeDef SphereCollider::BuildShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5. The floor keeps a zero radius or scale from being
  // refused by BulletShape, which accepts only positive radii.
  return phys::ShapeDef::Sphere(std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f));
}

uint64_t SphereCollider::ShapeHash() const { return Mix(Mix(kHashSeed, radius), center); }

// Clamped at 0, so a point inside the sphere counts as touching it.
float SphereCollider::LocalDistance(const Vec3& local) const {
  return std::max(glm::length(local - center) - std::abs(radius), 0.0f);
}

void SphereCollider::reflect(Registry& r) {
  using Self = SphereCollider;
  r.Component<Self>("SphereCollider").Base<Collider>() TRUCK_FIELDS(radius);
}

TRUCK_REFLECT(SphereCollider);

}  // namespace eng
