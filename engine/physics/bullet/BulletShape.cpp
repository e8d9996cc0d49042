/*
 * Builds the Bullet shapes of one body from a ShapeDef and fits them around its centre of mass.
 * Build comes first: it walks the definition recursively, checks each node and stores the shapes
 * with the arrays they point into. Place then picks the final shape and returns the transform
 * between the body's origin and Bullet's. LocalInertia comes last, as it relies on what Place
 * decided. Bullet keeps raw pointers, so this object must outlive any use of its shapes.
 */
#include "engine/physics/bullet/BulletShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/BulletMath.h"

namespace eng::phys {

// The factories fill in only what their type reads and check nothing; bad values surface in
// BuildNode with a reason.
ShapeDef ShapeDef::Box(const Vec3& halfExtents) {
  ShapeDef s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  return s;
}

ShapeDef ShapeDef::Sphere(float radius) {
  ShapeDef s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  return s;
}

ShapeDef ShapeDef::Capsule(float radius, float height) {
  ShapeDef s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

ShapeDef ShapeDef::ConvexHull(std::vector<Vec3> points) {
  ShapeDef s;
  s.type = ShapeType::ConvexHull;
  s.points = std::move(points);
  return s;
}

ShapeDef ShapeDef::TriangleMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  ShapeDef s;
  s.type = ShapeType::TriangleMesh;
  s.points = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

ShapeDef ShapeDef::HeightField(HeightFieldData data) {
  ShapeDef s;
  s.type = ShapeType::HeightField;
  s.heightField = std::move(data);
  return s;
}

ShapeDef ShapeDef::Compound(std::vector<CompoundChild> children) {
  ShapeDef s;
  s.type = ShapeType::Compound;
  s.children = std::move(children);
  return s;
}

BodyDef DefaultBodyDef() { return BodyDef{}; }

namespace detail {

namespace {
// Bullet's default convex margin (4 cm) visibly inflates hulls; a thin one keeps them honest.
constexpr btScalar kHullMargin = 0.01f;

bool Positive(const Vec3& v) { return v.x > 0 && v.y > 0 && v.z > 0; }
}  // namespace

template <class T, class... A>
T* BulletShape::Own(A&&... args) {
  // Ownership goes to shapes_ and callers keep a raw pointer, so a shape built before a later
  // failure is freed with this object.
  auto p = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = p.get();
  shapes_.push_back(std::move(p));
  return raw;
}

// Place and LocalInertia dereference the root, so they may be called only after this returned
// true.
bool BulletShape::Build(const ShapeDef& def, std::string& error) {
  root_ = BuildNode(def, rootPlacement_, error);
  return root_ != nullptr;
}

// `placement` receives where the Bullet shape sits relative to the origin its definition uses. It
// stays identity except for height fields, which Bullet centres.
btCollisionShape* BulletShape::BuildNode(const ShapeDef& def, btTransform& placement, std::string& error) {
  placement.setIdentity();
  switch (def.type) {
    case ShapeType::Box:
      if (!Positive(def.halfExtents)) {
        error = "box half extents must be positive";
        return nullptr;
      }
      return Own<btBoxShape>(ToBt(def.halfExtents));
    case ShapeType::Sphere:
      // Written as a negation so that NaN is refused too.
      if (!(def.radius > 0)) {
        error = "sphere radius must be positive";
        return nullptr;
      }
      return Own<btSphereShape>(def.radius);
    // Height counts the caps: radius 0.5 and height 2 leave a straight part of 1. A height below
    // the diameter clamps to 0, which leaves a sphere.
    case ShapeType::Capsule:
      if (!(def.radius > 0)) {
        error = "capsule radius must be positive";
        return nullptr;
      }
      // Bullet's height is the straight part between the caps.
      return Own<btCapsuleShape>(def.radius, std::max(0.0f, def.height - 2.0f * def.radius));
    case ShapeType::ConvexHull: {
      if (def.points.size() < 4) {
        error = "a convex hull needs at least 4 points";
        return nullptr;
      }
      auto* hull = Own<btConvexHullShape>();
      // Passing false puts off the bounds update, so it runs once after the loop instead of once
      // per point.
      for (const Vec3& p : def.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
    case ShapeType::TriangleMesh: {
      if (def.indices.empty() || def.indices.size() % 3 != 0) {
        error = "a triangle mesh needs three indices per triangle";
        return nullptr;
      }
      // Checked here because Bullet reads vertices through these indices without a bounds check.
      for (uint32_t i : def.indices) {
        if (i >= def.points.size()) {
          error = "a triangle mesh index is out of range";
          return nullptr;
        }
      }
      // A deque keeps its elements in place when it grows, so pointers Bullet holds into earlier
      // meshes of the same compound stay valid.
      auto& verts = vertices_.emplace_back();
      verts.reserve(def.points.size() * 3);
      for (const Vec3& p : def.points) verts.insert(verts.end(), {p.x, p.y, p.z});
      auto& idx = indices_.emplace_back(def.indices.begin(), def.indices.end());
      auto array = std::make_unique<btTriangleIndexVertexArray>(int(idx.size() / 3), idx.data(),
                                                                int(3 * sizeof(int)), int(def.points.size()),
                                                                verts.data(), int(3 * sizeof(btScalar)));
      auto* shape = Own<btBvhTriangleMeshShape>(array.get(), true);
      // The shape refers to this array without owning it, so it is kept for as long as the shape.
      meshes_.push_back(std::move(array));
      concave_ = true;
      return shape;
    }
    case ShapeType::HeightField: {
      const HeightFieldData& h = def.heightField;
      if (h.columns < 2 || h.rows < 2 || h.heights.size() != size_t(h.columns) * size_t(h.rows)) {
        error = "a height field needs at least 2 x 2 samples and rows * columns heights";
        return nullptr;
      }
      if (!Positive(h.scale)) {
        error = "height field scale must be positive";
        return nullptr;
      }
      auto& data = heights_.emplace_back(h.heights);
      // The range also fixes the vertical centre: heights from 2 to 6 at a vertical scale of 0.5
      // put the grid's middle at 0.5 * 8 * 0.5 = 2.
      auto [lo, hi] = std::minmax_element(data.begin(), data.end());
      float minH = *lo, maxH = *hi;
      if (maxH - minH < 1e-3f) maxH = minH + 1e-3f;  // a flat field still needs a thick AABB
      auto* shape = Own<btHeightfieldTerrainShape>(h.columns, h.rows, data.data(), minH, maxH, 1, false);
      shape->setLocalScaling(ToBt(h.scale));
      // The grid record carries the unscaled middle height, since Bullet's own coordinates are
      // relative to it.
      shape->setUserPointer(&grids_.emplace_back(HeightGrid{h.columns, h.rows, data.data(), 0.5f * (minH + maxH)}));
      // Bullet centres the grid on its bounding box; the body origin is sample (0, 0) at height 0.
      placement.setOrigin(btVector3(0.5f * float(h.columns - 1) * h.scale.x, 0.5f * (minH + maxH) * h.scale.y,
                                    0.5f * float(h.rows - 1) * h.scale.z));
      concave_ = true;
      return shape;
    }
    case ShapeType::Compound: {
      if (def.children.empty()) {
        error = "a compound needs at least one child";
        return nullptr;
      }
      auto* compound = Own<btCompoundShape>(true, int(def.children.size()));
      for (const CompoundChild& c : def.children) {
        btTransform childPlacement;
        btCollisionShape* child = BuildNode(c.shape, childPlacement, error);
        // The failing child has already written its reason into `error`.
        if (!child) return nullptr;
        // The child's own placement applies first, then its position and rotation in the compound.
        // Normalizing matters because a btTransform expects a pure rotation.
        compound->addChildShape(ToBt(c.position, glm::normalize(c.rotation)) * childPlacement, child);
      }
      return compound;
    }
  }
  error = "unknown shape type";
  return nullptr;
}

// Chooses one of three layouts: a lone concave child used directly, the root as it is, or shapes
// shifted by -com. Call it once per build, because a compound's children are shifted in place and
// a second call would shift them again.
btTransform BulletShape::Place(const btVector3& com) {
  if (concave_ && root_->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
      static_cast<btCompoundShape*>(root_)->getNumChildShapes() == 1) {
    // Ground placed off its object's origin is a compound of one. Such a body never becomes
    // dynamic, so the child's place can go into the body frame instead: every pair and ray
    // against it then skips Bullet's compound machinery.
    auto* compound = static_cast<btCompoundShape*>(root_);
    // The emptied role of the compound does not free it; shapes_ still owns both.
    shape_ = compound->getChildShape(0);
    return rootPlacement_ * compound->getChildTransform(0);
  }
  if (com.isZero()) {
    shape_ = root_;
    return rootPlacement_;
  }
  // Shape and body move in opposite directions and cancel out: with com (0, 1, 0) a child at
  // height 3 goes to 2, and the returned transform adds the 1 back.
  btTransform shift(btQuaternion::getIdentity(), -com);
  // An existing compound can absorb the shift in its children, which saves a nested level. Other
  // shapes have no child transform to change and need a wrapper.
  if (root_->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && wrapped_ == false &&
      rootPlacement_ == btTransform::getIdentity()) {
    auto* compound = static_cast<btCompoundShape*>(root_);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, shift * compound->getChildTransform(i), false);
    // The updates above skipped the bounds, so they are recomputed once here.
    compound->recalculateLocalAabb();
    shape_ = compound;
  } else {
    auto* wrapper = Own<btCompoundShape>(true, 1);
    btTransform inner = shift * rootPlacement_;
    wrapper->addChildShape(inner, root_);
    wrapped_ = true;
    // Kept for LocalInertia, which needs the distance between the shape's centre and the centre of
    // mass.
    wrappedOffset_ = inner.getOrigin();
    shape_ = wrapper;
  }
  return btTransform(btQuaternion::getIdentity(), com);
}

btVector3 BulletShape::LocalInertia(float mass) const {
  btVector3 inertia(0, 0, 0);
  // Zero inertia is Bullet's convention for a body that does not rotate, which fits massless and
  // concave ones.
  if (!(mass > 0) || concave_) return inertia;
  if (wrapped_) {
    // Asks the inner shape rather than the wrapper, because Bullet estimates a compound's inertia
    // from its bounding box.
    root_->calculateLocalInertia(mass, inertia);
    // Parallel axes: the shape's own centre sits away from the centre of mass.
    const btVector3& d = wrappedOffset_;
    // Each axis gains mass times the squared distance from it: mass 2 and an offset of (0, 3, 0)
    // add 18 about x and z and nothing about y.
    inertia += mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                d.x() * d.x() + d.y() * d.y());
    return inertia;
  }
  shape_->calculateLocalInertia(mass, inertia);
  return inertia;
}

}  // namespace detail
}  // namespace eng::phys
