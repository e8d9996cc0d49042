#pragma once
// How the contact triggers reach the level controller by its object's name.
#include <string_view>

#include "engine/core/GameObject.h"

/// The name of the level controller's object in the gameplay scene.
inline constexpr const char* kGamePlayControllerName = "GamePlayController";

/// Sends `method` to the object named "GamePlayController"; nothing when it is not in the scene.
inline void ReportToLevelController(std::string_view method) {
  if (eng::GameObject* gp = eng::GameObject::Find(kGamePlayControllerName)) gp->SendMessage(method);
}
