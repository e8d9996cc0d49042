/*
 * Gives Collider's callers the box as a physics shape, a change hash and a point distance.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace eng {

using namespace physics_detail;

phys::ShapeDef BoxCollider::BuildShape(const Vec3& scale) const {
  // The shape takes half extents; the 1e-4 floor keeps a zero size or scale from collapsing an
  // axis.
  return phys::ShapeDef::Box(glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f)));
}

uint64_t BoxCollider::ShapeHash() const { return Mix(Mix(kHashSeed, size), center); }

float BoxCollider::LocalDistance(const Vec3& local) const {
  const Vec3 q = glm::abs(local - center) - glm::abs(size) * 0.5f;
  return glm::length(glm::max(q, Vec3(0.0f)));
}

void BoxCollider::reflect(Registry& r) {
  using Self = BoxCollider;
  r.Component<Self>("BoxCollider").Base<Collider>() TRUCK_FIELDS(size);
}

TRUCK_REFLECT(BoxCollider);

}  // namespace eng
