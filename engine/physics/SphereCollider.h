#pragma once
// A sphere collider of `radius` around `center`; the object's largest scale axis scales it.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  phys::ShapeDef BuildShape(const Vec3& scale) const override;
  uint64_t ShapeHash() const override;
  float LocalDistance(const Vec3& local) const override;

  static void reflect(Registry& r);
};

}  // namespace eng
