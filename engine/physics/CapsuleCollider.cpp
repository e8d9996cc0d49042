/*
 * Maps the capsule's fields onto a physics capsule that stands along Y, with the chosen axis
 * clamped to 0..2 in every method.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace eng {

using namespace physics_detail;

namespace {
int Axis(int direction) { return std::clamp(direction, 0, 2); }
}  // namespace

phys::ShapeDef CapsuleCollider::BuildShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  const int a = Axis(direction);
  // The larger cross-axis scale sets the radius: direction 1 with scale (2, 3, 1) turns radius 0.5
  // into 1 and height 2 into 6.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = std::max(std::abs(radius) * across, 1e-4f);
  // Height never drops below the diameter, so a short capsule becomes a sphere.
  return phys::ShapeDef::Capsule(r, std::max(std::abs(height) * s[a], 2.0f * r));
}

Quat CapsuleCollider::ShapeRotation() const {
  // The world's capsule stands along Y; turn it onto the chosen axis.
  switch (Axis(direction)) {
    case 0: return glm::angleAxis(glm::radians(-90.0f), Vec3(0, 0, 1));
    case 2: return glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
    default: return glm::identity<Quat>();
  }
}

uint64_t CapsuleCollider::ShapeHash() const {
  return Mix(Mix(Mix(Mix(kHashSeed, radius), height), direction), center);
}

float CapsuleCollider::LocalDistance(const Vec3& local) const {
  const int a = Axis(direction);
  const float r = std::abs(radius);
  const float half = std::max(std::abs(height) * 0.5f - r, 0.0f);
  Vec3 p = local - center;
  // Subtracting the nearest point of the core segment leaves the offset from it; the radius then
  // comes off the length.
  p[a] -= std::clamp(p[a], -half, half);
  return std::max(glm::length(p) - r, 0.0f);
}

void CapsuleCollider::reflect(Registry& r) {
  using Self = CapsuleCollider;
  r.Component<Self>("CapsuleCollider")
      .Base<Collider>()
      TRUCK_FIELDS(radius, height, direction);
}

TRUCK_REFLECT(CapsuleCollider);

}  // namespace eng
