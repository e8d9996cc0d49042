/*
 * Holds the counting shared by target chains. A handler calls StartCounting to fix the total, and
 * UpdateTargetCount then adds one for each call; both end in ShowCount, which rewrites the label.
 * The free functions pick out the car's collider and set a chain's starting visibility.
 */
#include "game/play/TargetChainHandler.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "game/state/Labels.h"

namespace {
std::string Counter(int taken, int total) { return std::to_string(taken) + " / " + std::to_string(total); }
}  // namespace

bool IsPlayerCar(eng::Collider& other) { return other.gameObject().CompareTag(kCarColliderTag); }

void ShowOnlyFirst(const std::vector<eng::Ref<eng::GameObject>>& chain) {
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]) chain[i]->SetActive(i == 0);
}

void TargetChainHandler::StartCounting(eng::GameObject& panel) {
  panel.SetActive(true);
  // Read at this moment only, so targets destroyed later do not lower the total.
  maxTargetCount = transform().childCount();  // the children, not the chain array
  ShowCount();
}

void TargetChainHandler::UpdateTargetCount() {
  ++currentTargetCount;
  ShowCount();
}

void TargetChainHandler::ShowCount() { SetLabel(TargetText, Counter(currentTargetCount, maxTargetCount)); }

void TargetChainHandler::reflect(eng::Registry& r) {
  using Self = TargetChainHandler;
  r.Component<Self>("TargetChainHandler")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(currentTargetCount, maxTargetCount, TargetText)
      TRUCK_METHODS(UpdateTargetCount);
}
TRUCK_REFLECT(TargetChainHandler);
