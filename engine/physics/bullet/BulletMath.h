#pragma once
// Conversions between the engine's GLM types and Bullet's; both use +Y up and metres.
#include <LinearMath/btTransform.h>

#include "engine/core/Math.h"

namespace eng::phys::detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline Vec3 ToEng(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToEng(const btQuaternion& q) {
  // Fields by name: the order of glm's quaternion constructor differs between versions.
  Quat r;
  r.x = q.x();
  r.y = q.y();
  r.z = q.z();
  r.w = q.w();
  return r;
}

}  // namespace eng::phys::detail
