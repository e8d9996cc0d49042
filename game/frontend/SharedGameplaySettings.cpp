/*
 * Registers the settings record and its field MainMenuSceneName by name with the reflection
 * registry.
 */
#include "game/frontend/SharedGameplaySettings.h"

#include "engine/reflect/Members.h"

void SharedGameplaySettings::reflect(eng::Registry& r) {
  using Self = SharedGameplaySettings;
  r.RecordType<Self>("SharedGameplaySettings") TRUCK_FIELDS(MainMenuSceneName);
}
TRUCK_REFLECT(SharedGameplaySettings);
