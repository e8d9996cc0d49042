/*
 * Keeps a grid of heights and derives from it a height-field shape, the surface height at a point
 * and a distance. Changes to the grid go through SetHeights, whose version counter stands in for
 * the samples in ShapeHash. BuildShape and ShapeOffset belong together: the first describes a grid
 * that starts at its first sample, the second moves it so that it is centred. HasShape reports
 * whether the counts and the samples agree.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace eng {

using namespace physics_detail;

void TerrainCollider::SetHeights(int columns, int rows, std::vector<float> heights) {
  columns_ = columns;
  rows_ = rows;
  heights_ = std::move(heights);
  // Hashing this number avoids walking every height; without the increment a new grid of the same
  // size would hash like the old one.
  ++gridVersion_;
  FieldsChanged();
}

float TerrainCollider::HeightAt(float x, float z) const {
  if (columns_ < 2 || rows_ < 2 || heights_.size() != size_t(columns_) * size_t(rows_) || size.x == 0 || size.z == 0)
    return 0.0f;
  // Maps local x to a fractional column: with 5 columns over size 10, x = 2.5 gives 0.75 * 4 = 3.
  // The clamp makes points beyond the border take the border's height.
  const float u = std::clamp((x / size.x + 0.5f) * float(columns_ - 1), 0.0f, float(columns_ - 1));
  const float v = std::clamp((z / size.z + 0.5f) * float(rows_ - 1), 0.0f, float(rows_ - 1));
  // Stops one short of the last column so that c0 + 1 stays in the grid: at the far edge of 5
  // columns u = 4, c0 = 3 and fu = 1.
  const int c0 = std::min(int(u), columns_ - 2);
  const int r0 = std::min(int(v), rows_ - 2);
  const float fu = u - float(c0), fv = v - float(r0);
  auto h = [&](int c, int r) { return heights_[size_t(r) * size_t(columns_) + size_t(c)]; };
  const float near = h(c0, r0) + (h(c0 + 1, r0) - h(c0, r0)) * fu;
  const float far = h(c0, r0 + 1) + (h(c0 + 1, r0 + 1) - h(c0, r0 + 1)) * fu;
  return (near + (far - near) * fv) * size.y;
}

phys::ShapeDef TerrainCollider::BuildShape(const Vec3& scale) const {
  phys::HeightFieldData d;
  d.columns = columns_;
  d.rows = rows_;
  d.heights = heights_;
  const Vec3 s = glm::abs(scale);
  // Spacing is the span over the number of gaps, not of samples: 5 columns over 10 m lie 2.5 m
  // apart. The 1.0 avoids dividing by zero for a single column or row.
  d.scale = {columns_ > 1 ? std::abs(size.x) * s.x / float(columns_ - 1) : 1.0f, size.y * s.y,
             rows_ > 1 ? std::abs(size.z) * s.z / float(rows_ - 1) : 1.0f};
  return phys::ShapeDef::HeightField(std::move(d));
}

Vec3 TerrainCollider::ShapeOffset(const Vec3& scale) const {
  // The world's grid starts at its first sample; ours is centred on the object.
  const Vec3 s = glm::abs(scale);
  return center * s + Vec3(-0.5f * std::abs(size.x) * s.x, 0.0f, -0.5f * std::abs(size.z) * s.z);
}

uint64_t TerrainCollider::ShapeHash() const { return Mix(Mix(Mix(kHashSeed, size), gridVersion_), center); }

float TerrainCollider::LocalDistance(const Vec3& local) const {
  const Vec3 p = local - center;
  const float dx = std::max(std::abs(p.x) - 0.5f * std::abs(size.x), 0.0f);
  const float dz = std::max(std::abs(p.z) - 0.5f * std::abs(size.z), 0.0f);
  // The vertical gap to the surface; outside the grid HeightAt supplies the border's height, and
  // dx and dz add the way back to it.
  const float dy = std::abs(p.y - HeightAt(p.x, p.z));
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool TerrainCollider::HasShape(std::string& why) const {
  if (columns_ < 2 || rows_ < 2) {
    why = "a height field needs at least 2 columns and 2 rows";
    return false;
  }
  if (heights_.size() != size_t(columns_) * size_t(rows_)) {
    why = "a height field of " + std::to_string(columns_) + " x " + std::to_string(rows_) + " needs " +
          std::to_string(columns_ * rows_) + " heights, not " + std::to_string(heights_.size());
    return false;
  }
  return true;
}

void TerrainCollider::reflect(Registry& r) {
  using T = TerrainCollider;
  using Self = TerrainCollider;
  // Each of the three grid properties is set with the other two held, so writing them one after
  // another passes through mismatched sizes, which HeightAt and HasShape check for.
  r.Component<Self>("TerrainCollider")
      .Base<Collider>()
      TRUCK_FIELDS(size)
      .Property<int>("columns", [](const T& t) { return t.columns_; },
                     [](T& t, const int& v) { t.SetHeights(v, t.rows_, t.heights_); })
      .Property<int>("rows", [](const T& t) { return t.rows_; },
                     [](T& t, const int& v) { t.SetHeights(t.columns_, v, t.heights_); })
      .Property<std::vector<float>>("heights", [](const T& t) { return t.heights_; },
                                    [](T& t, const std::vector<float>& v) { t.SetHeights(t.columns_, t.rows_, v); });
}

TRUCK_REFLECT(TerrainCollider);

}  // namespace eng
