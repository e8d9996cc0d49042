#include "engine/physics/bullet/GroundRay.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace eng::phys::detail {

namespace {

enum class Answer { Hit, Miss, AskBullet };

// A ray crossing more ground cells than this (a long one, or a grid of tiny cells) is left to
// Bullet's walker, which visits only the cells on the ray's line.
constexpr int kMaxCells = 16;
// Compounds with more children than this go to Bullet, which keeps a tree of them.
constexpr int kMaxChildren = 8;

// The slab test in the box's frame. A ray that starts inside or on the box is Bullet's to answer:
// its convex cast has its own view of a start in contact.
Answer RayBox(const btBoxShape& box, const btTransform& xf, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal) {
  const btVector3 a = xf.invXform(from);
  const btVector3 d = xf.invXform(to) - a;
  const btVector3 h = box.getHalfExtentsWithMargin();
  btScalar t0 = 0, t1 = 1, side = 0;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-9)) {
      if (a[i] < -h[i] || a[i] > h[i]) return Answer::Miss;
      continue;
    }
    btScalar near = (-h[i] - a[i]) / d[i], far = (h[i] - a[i]) / d[i], s = -1;
    if (near > far) {
      std::swap(near, far);
      s = 1;
    }
    if (near > t0) {
      t0 = near;
      axis = i;
      side = s;
    }
    t1 = std::min(t1, far);
    if (t0 > t1) return Answer::Miss;
  }
  if (axis < 0) return Answer::AskBullet;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  fraction = t0;
  normal = xf.getBasis() * n;
  return Answer::Hit;
}

// Segment a + t d against triangle (p0, p1, p2), both sides; t in (0, 1).
bool RayTriangle(const btVector3& a, const btVector3& d, const btVector3& p0, const btVector3& p1,
                 const btVector3& p2, btScalar& t) {
  const btVector3 e1 = p1 - p0, e2 = p2 - p0;
  const btVector3 p = d.cross(e2);
  const btScalar det = e1.dot(p);
  if (std::abs(det) < btScalar(1e-12)) return false;
  const btScalar inv = 1 / det;
  const btVector3 s = a - p0;
  const btScalar u = s.dot(p) * inv;
  if (u < 0 || u > 1) return false;
  const btVector3 q = s.cross(e1);
  const btScalar v = d.dot(q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = e2.dot(q) * inv;
  return t > 0 && t < 1;
}

// The grid's surface as Bullet triangulates it: each cell split along the diagonal from
// (column + 1, row) to (column, row + 1). Worked in grid units (a sample per unit across, raw
// heights up), where the ray's fraction is the same as in the world.
Answer RayGrid(const btHeightfieldTerrainShape& shape, const HeightGrid& g, const btTransform& xf,
               const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btVector3& s = shape.getLocalScaling();
  const btScalar cx = btScalar(0.5) * btScalar(g.columns - 1), cz = btScalar(0.5) * btScalar(g.rows - 1);
  auto toGrid = [&](const btVector3& w) {
    const btVector3 l = xf.invXform(w);
    return btVector3(l.x() / s.x() + cx, l.y() / s.y() + g.mid, l.z() / s.z() + cz);
  };
  const btVector3 a = toGrid(from), b = toGrid(to), d = b - a;
  const btScalar x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
  const btScalar z0 = std::min(a.z(), b.z()), z1 = std::max(a.z(), b.z());
  // Outside the grid (and NaN) before any cast to int.
  if (!(x1 >= 0 && z1 >= 0 && x0 <= btScalar(g.columns - 1) && z0 <= btScalar(g.rows - 1))) return Answer::Miss;
  // Clamped while still floats: a far end would overflow the cast.
  const btScalar maxC = btScalar(g.columns - 2), maxR = btScalar(g.rows - 2);
  const int c0 = int(std::floor(std::clamp(x0, btScalar(0), maxC))), c1 = int(std::floor(std::clamp(x1, btScalar(0), maxC)));
  const int r0 = int(std::floor(std::clamp(z0, btScalar(0), maxR))), r1 = int(std::floor(std::clamp(z1, btScalar(0), maxR)));
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) return Answer::AskBullet;

  auto vertex = [&](int c, int r) {
    return btVector3(btScalar(c), g.heights[size_t(r) * size_t(g.columns) + size_t(c)], btScalar(r));
  };
  btScalar best = 2;
  btVector3 tri[3] = {btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0)};
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const btVector3 v00 = vertex(c, r), v10 = vertex(c + 1, r), v01 = vertex(c, r + 1), v11 = vertex(c + 1, r + 1);
      btScalar t;
      if (RayTriangle(a, d, v00, v01, v10, t) && t < best) {
        best = t;
        tri[0] = v00, tri[1] = v01, tri[2] = v10;
      }
      if (RayTriangle(a, d, v10, v01, v11, t) && t < best) {
        best = t;
        tri[0] = v10, tri[1] = v01, tri[2] = v11;
      }
    }
  }
  if (best > 1) return Answer::Miss;
  // The normal in the shape's scaled frame, turned to face the ray's start.
  const btVector3 scale(s.x(), s.y(), s.z());
  btVector3 n = ((tri[1] - tri[0]) * scale).cross((tri[2] - tri[0]) * scale);
  if (n.dot(d * scale) > 0) n = -n;
  fraction = best;
  normal = (xf.getBasis() * n).normalized();
  return Answer::Hit;
}

// Bullet's single-object test for whatever the closed forms leave, filtered like the walk
// (compound children ask the filter too).
struct Fallback final : btCollisionWorld::ClosestRayResultCallback {
  Fallback(const btVector3& from, const btVector3& to, const btCollisionWorld::RayResultCallback& filter,
           btScalar closest)
      : ClosestRayResultCallback(from, to), filter(filter) {
    m_closestHitFraction = closest;
    m_flags = filter.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.needsCollision(proxy); }
  const btCollisionWorld::RayResultCallback& filter;
};

// Bullet's broadphase leaf callback, on the tree walk below.
struct Walk final : btDbvt::ICollide {
  Walk(const btVector3& from, const btVector3& to, const btCollisionWorld::RayResultCallback& filter)
      : from(from), to(to), filter(filter) {}

  void Process(const btDbvtNode* leaf) override {
    if (hit.fraction == 0) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!filter.needsCollision(proxy)) return;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Test(obj, obj->getCollisionShape(), obj->getWorldTransform(), 0);
  }

  void Test(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& xf, int depth) {
    btScalar fraction = 1;
    btVector3 normal(0, 0, 0);
    Answer answer = Answer::AskBullet;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        answer = RayBox(*static_cast<const btBoxShape*>(shape), xf, from, to, fraction, normal);
        break;
      case TERRAIN_SHAPE_PROXYTYPE:
        if (shape->getUserPointer())
          answer = RayGrid(*static_cast<const btHeightfieldTerrainShape*>(shape),
                           *static_cast<const HeightGrid*>(shape->getUserPointer()), xf, from, to, fraction, normal);
        break;
      case COMPOUND_SHAPE_PROXYTYPE: {
        // A collider placed off its object's origin is a compound of one; a vehicle body a few.
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (depth > 0 || compound->getNumChildShapes() > kMaxChildren) break;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
          Test(obj, compound->getChildShape(i), xf * compound->getChildTransform(i), depth + 1);
        return;
      }
      default: break;
    }
    if (answer == Answer::AskBullet) {
      Fallback cb(from, to, filter, hit.fraction);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(obj),
                                      shape, xf, cb);
      if (!cb.hasHit()) return;
      answer = Answer::Hit;
      fraction = cb.m_closestHitFraction;
      normal = cb.m_hitNormalWorld.normalized();
    }
    if (answer == Answer::Hit && fraction < hit.fraction) hit = {obj, fraction, normal};
  }

  btVector3 from, to;
  const btCollisionWorld::RayResultCallback& filter;
  GroundHit hit;
};

}  // namespace

GroundHit GroundRays::Cast(const btVector3& from, const btVector3& to,
                           const btCollisionWorld::RayResultCallback& filter) {
  if ((to - from).length2() == 0) return {};
  Walk walk(from, to, filter);
  // As Bullet's own ray walk sets up the tree test, with a stack kept from ray to ray: Bullet's
  // thread-safe build allocates a fresh one for every ray.
  const btVector3 dir = (to - from).normalized();
  btVector3 inverse;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    signs[i] = inverse[i] < 0;
  }
  const btScalar length = dir.dot(to - from);
  const btVector3 none(0, 0, 0);
  for (const btDbvt& tree : broadphase_.m_sets)
    tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, none, none, stack_, walk);
  return walk.hit;
}

void GroundRays::Gather(const btVector3& lo, const btVector3& hi, const btCollisionWorld::RayResultCallback& filter,
                        std::vector<const btCollisionObject*>& out) {
  out.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  for (const btDbvt& tree : broadphase_.m_sets) {
    if (!tree.m_root) continue;
    stack_.resize(0);
    stack_.push_back(tree.m_root);
    while (stack_.size() > 0) {
      const btDbvtNode* node = stack_[stack_.size() - 1];
      stack_.pop_back();
      if (!Intersect(node->volume, box)) continue;
      if (node->isinternal()) {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
        continue;
      }
      auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
      if (filter.needsCollision(proxy)) out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
  }
}

GroundHit GroundRays::CastAmong(const std::vector<const btCollisionObject*>& candidates, const btVector3& from,
                                const btVector3& to, const btCollisionWorld::RayResultCallback& filter) {
  if ((to - from).length2() == 0) return {};
  Walk walk(from, to, filter);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  for (const btCollisionObject* obj : candidates) {
    if (walk.hit.fraction == 0) break;
    // The shape lies inside its bounds: a ray whose box misses them cannot hit it.
    const btBroadphaseProxy* p = obj->getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) continue;
    walk.Test(obj, obj->getCollisionShape(), obj->getWorldTransform(), 0);
  }
  return walk.hit;
}

}  // namespace eng::phys::detail
