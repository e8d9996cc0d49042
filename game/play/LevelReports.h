#pragma once
// How the contact triggers reach the level controller by its object's name, and what they hit.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

/// The name of the level controller's object in the gameplay scene.
inline constexpr const char* kGamePlayControllerName = "GamePlayController";

/// Sends `method` to the object named "GamePlayController"; nothing when it is not in the scene.
inline void ReportToLevelController(std::string_view method) {
  if (eng::GameObject* gp = eng::GameObject::Find(kGamePlayControllerName)) gp->SendMessage(method);
}

/// Whether a collision is with an object carrying `tag`: the collider's own object, or the object
/// of the rigid body it rides on (a vehicle's body colliders sit on children of the tagged vehicle).
inline bool HitTagged(const eng::Collision& c, std::string_view tag) {
  if (c.gameObject && c.gameObject->CompareTag(tag)) return true;
  if (c.collider)
    if (eng::Rigidbody* body = c.collider->attachedRigidbody()) return body->gameObject().CompareTag(tag);
  return false;
}
