#pragma once
// The Bullet collision shapes of one body, built from a ShapeDef, with the data they point into.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btTransform.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/bullet/GroundRay.h"
#include "engine/physics/bullet/PhysicsTypes.h"

class btCompoundShape;

namespace eng::phys::detail {

class BulletShape {
 public:
  /// Builds the shape tree; false with a reason when the definition cannot be used.
  bool Build(const ShapeDef& def, std::string& error);
  /// Fixes the shape's place in the Bullet body, whose origin must be the centre of mass.
  /// Returns the body-origin-to-Bullet-body transform.
  btTransform Place(const btVector3& centerOfMass);

  btCollisionShape* Shape() const { return shape_; }
  /// True when the tree holds a mesh or a height field: such bodies cannot be dynamic.
  bool IsConcave() const { return concave_; }
  /// Inertia about the centre of mass, in the Bullet body's axes.
  btVector3 LocalInertia(float mass) const;

 private:
  btCollisionShape* BuildNode(const ShapeDef& def, btTransform& placement, std::string& error);
  template <class T, class... A>
  T* Own(A&&... args);

  // Declared before the shapes so that they outlive them.
  std::deque<std::vector<float>> heights_;
  std::deque<HeightGrid> grids_;  // a height field shape's user pointer, for the wheel rays
  std::deque<std::vector<btScalar>> vertices_;
  std::deque<std::vector<int>> indices_;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;

  btCollisionShape* root_ = nullptr;
  btTransform rootPlacement_ = btTransform::getIdentity();
  btCollisionShape* shape_ = nullptr;
  bool concave_ = false;
  // Set when a single shape was wrapped to move the centre of mass: where it sits then.
  bool wrapped_ = false;
  btVector3 wrappedOffset_{0, 0, 0};
};

}  // namespace eng::phys::detail
