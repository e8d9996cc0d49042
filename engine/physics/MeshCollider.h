#pragma once
// A mesh collider: either a primitive (`primitive` with `size`, as a mesh renderer of that kind
// draws it: box edges, plane x/z extent, sphere diameter in x, cylinder and capsule diameter in x
// and height in y) or the triangles of SetMesh. Convex colliders use the hull of the points and may
// sit on a moving rigid body; concave ones are exact triangles and only static or kinematic.
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

enum class ColliderPrimitive { Custom, Box, Plane, Sphere, Cylinder, Capsule };

class MeshCollider final : public Collider {
 public:
  bool convex = false;
  ColliderPrimitive primitive = ColliderPrimitive::Box;
  Vec3 size{1.0f};

  /// Uses these triangles (three indices each) instead of a primitive.
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

  /// The points and triangles in the object's local space, before scaling.
  void MeshData(std::vector<Vec3>& points, std::vector<uint32_t>& indices) const;

  phys::ShapeDef BuildShape(const Vec3& scale) const override;
  uint64_t ShapeHash() const override;
  float LocalDistance(const Vec3& local) const override;
  bool IsConcave() const override { return !convex; }
  bool HasShape(std::string& why) const override;

  static void reflect(Registry& r);

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  uint64_t meshVersion_ = 0;
};

}  // namespace eng
