#pragma once
// Target-collection missions: chains of checkpoints, collectable objects and photo points. Each
// target names its successor; its handler counts taken targets against the number of the
// handler's direct children; the final target reports "JeepGameCompleted" to the level controller.
// This file holds what the handlers and targets share.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace eng {
class Collider;
}

/// The tag of the player vehicle's body collider, the only one targets react to.
inline constexpr const char* kCarColliderTag = "Car Collider";

/// Whether the collider that entered a target is the player vehicle's body.
bool IsPlayerCar(eng::Collider& other);
/// Shows element 0 of a chain and hides the rest.
void ShowOnlyFirst(const std::vector<eng::Ref<eng::GameObject>>& chain);

/// What the three chain handlers share: the counter of taken targets against the number of the
/// handler's direct children, written as "taken / total".
class TargetChainHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> TargetText;
  /// One more target taken; rewrites the counter.
  void UpdateTargetCount();
  static void reflect(eng::Registry& r);

 protected:
  /// Shows the counter panel, counts the handler's children and writes the counter.
  void StartCounting(eng::GameObject& panel);
  void ShowCount();
  int currentTargetCount = 0;
  int maxTargetCount = 0;
};
