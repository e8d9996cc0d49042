#pragma once
// A height-field collider laid out as a mesh renderer draws a height field: `columns` × `rows`
// samples centred on the object, rows from −z to +z and each row from −x to +x, spanning `size.x`
// by `size.z`, every height multiplied by `size.y`. Static or kinematic only.
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class TerrainCollider final : public Collider {
 public:
  Vec3 size{1.0f};

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const std::vector<float>& heights() const { return heights_; }
  /// Replaces the grid; heights are row-major (heights[row * columns + column]).
  void SetHeights(int columns, int rows, std::vector<float> heights);
  /// The surface height at local (x, z), bilinear between samples; 0 off the grid or without one.
  float HeightAt(float x, float z) const;

  phys::ShapeDef BuildShape(const Vec3& scale) const override;
  Vec3 ShapeOffset(const Vec3& scale) const override;
  uint64_t ShapeHash() const override;
  float LocalDistance(const Vec3& local) const override;
  bool IsConcave() const override { return true; }
  bool HasShape(std::string& why) const override;

  static void reflect(Registry& r);

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<float> heights_;
  uint64_t gridVersion_ = 0;
};

}  // namespace eng
