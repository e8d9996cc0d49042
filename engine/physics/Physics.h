#pragma once
// Scene queries against the physics world: ray casts that answer with colliders.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, or nullptr
  Transform* transform = nullptr;  // of the collider's object
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
 public:
  /// Layer 2 ("Ignore Raycast") is left out of the default mask.
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = 1.0e6f;

  /// Whether queries meet trigger colliders when they do not say (true, as in most engines).
  static bool queriesHitTriggers;

  /// The nearest collider on the ray within maxDistance whose object's layer is in layerMask.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  /// Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace eng
