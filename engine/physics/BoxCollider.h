#pragma once
// A box collider: `size` edge lengths around `center`, in the object's own axes.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1.0f};

  phys::ShapeDef BuildShape(const Vec3& scale) const override;
  uint64_t ShapeHash() const override;
  float LocalDistance(const Vec3& local) const override;

  static void reflect(Registry& r);
};

}  // namespace eng
