#include "game/frontend/PlayerPositionManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

int PlayerPositionManager::currentLevel = 0;

namespace {
// Shows entry n and destroys the others.
void KeepOnly(const std::vector<eng::Ref<eng::GameObject>>& items, int n) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    if (int(i) == n) items[i]->SetActive(true);
    else eng::Destroy(items[i].get());
  }
}
}  // namespace

void PlayerPositionManager::Start() {
  const int n = currentLevel;
  const int count = int(levelItems.size());
  if (n < 0 || n >= count) {
    // Past the last level ("next" on level ten) or a stray index: there is nothing to play, so
    // the run starts over at level one and the player is sent back to the level list.
    eng::Log::Info("no level " + std::to_string(n) + " here: back to the level list");
    currentLevel = 0;
    eng::Engine::Current().LoadScene("levels");
    return;
  }
  KeepOnly(levelItems, n);
  KeepOnly(maps, n);
  if (!playerHolder) return;
  for (size_t i = 0; i < playerPositions.size(); ++i) {
    if (!playerPositions[i]) continue;
    if (int(i) == n) {
      const eng::Transform& start = playerPositions[i]->transform();
      playerHolder->transform().SetPositionAndRotation(start.GetPosition(), start.GetRotation());
    } else {
      playerPositions[i]->SetActive(false);
    }
  }
}

void PlayerPositionManager::reflect(eng::Registry& r) {
  using Self = PlayerPositionManager;
  r.Component<Self>("PlayerPositionManager").Base<eng::Behaviour>()
      TRUCK_FIELDS(playerPositions, levelItems, maps, playerHolder, num) TRUCK_STATICS(currentLevel);
}
TRUCK_REFLECT(PlayerPositionManager);
