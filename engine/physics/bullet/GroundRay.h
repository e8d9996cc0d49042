#pragma once
// The wheels' ray query. Bullet answers a ray against a box with an iterative convex cast and
// one against a height field with its triangle walker; a wheel ray is short and meets one or two
// boxes (road slabs, vehicle bodies) and a cell or two of ground, so both are solved here in
// closed form on the same surfaces, inside small compounds too. Other shapes, and the rare rays
// the closed forms leave (a ray starting inside a box, a ray crossing many ground cells), go to
// Bullet's own single-object test.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

namespace eng::phys::detail {

/// What a ray needs of a height field besides Bullet's shape: its samples and vertical centring.
struct HeightGrid {
  int columns = 0;
  int rows = 0;
  const float* heights = nullptr;  // rows * columns, row-major
  float mid = 0.0f;                // Bullet's local origin height, in raw sample units
};

struct GroundHit {
  const btCollisionObject* object = nullptr;
  btScalar fraction = 1;  // along from -> to
  btVector3 normal{0, 0, 0};  // world space, unit, facing the ray's start
};

/// The wheels' ray query over one world's broadphase.
class GroundRays {
 public:
  explicit GroundRays(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
  /// The closest hit along from -> to among the objects `filter` accepts (Bullet's needsCollision
  /// contract; its hit fields are not used).
  GroundHit Cast(const btVector3& from, const btVector3& to, const btCollisionWorld::RayResultCallback& filter);

  /// The objects `filter` accepts whose bounds meet the box lo..hi: one tree walk for all the
  /// wheels of a vehicle, whose rays then test only these.
  void Gather(const btVector3& lo, const btVector3& hi, const btCollisionWorld::RayResultCallback& filter,
              std::vector<const btCollisionObject*>& out);
  /// Cast over what Gather found for a box holding the whole ray: the same hit as Cast.
  GroundHit CastAmong(const std::vector<const btCollisionObject*>& candidates, const btVector3& from,
                      const btVector3& to, const btCollisionWorld::RayResultCallback& filter);

 private:
  btDbvtBroadphase& broadphase_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace eng::phys::detail
