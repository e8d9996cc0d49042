#include "game/frontend/GameplaySettings.h"

#include "engine/reflect/Members.h"

void GameplaySettings::reflect(eng::Registry& r) {
  using Self = GameplaySettings;
  r.RecordType<Self>("GameplaySettings") TRUCK_FIELDS(MainMenuSceneName);
}
TRUCK_REFLECT(GameplaySettings);
