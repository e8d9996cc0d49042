#pragma once
// A capsule collider: a cylinder with half-sphere caps, `height` long in total (caps included)
// along the local axis `direction` (0 = X, 1 = Y, 2 = Z), around `center`.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  phys::ShapeDef BuildShape(const Vec3& scale) const override;
  Quat ShapeRotation() const override;
  uint64_t ShapeHash() const override;
  float LocalDistance(const Vec3& local) const override;

  static void reflect(Registry& r);
};

}  // namespace eng
