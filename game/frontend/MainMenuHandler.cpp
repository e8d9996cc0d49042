/*
 * Start makes one static call into AdInitializer, so this component keeps no state and needs no ad
 * object assigned to it.
 */
#include "game/frontend/MainMenuHandler.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"

void MainMenuHandler::Start() { AdInitializer::ShowGameStartedAdd(); }

void MainMenuHandler::reflect(eng::Registry& r) {
  using Self = MainMenuHandler;
  r.Component<Self>("MainMenuHandler").Base<eng::Behaviour>() TRUCK_METHODS(LoadAdsTestSceneWithLoadingScreen);
}
TRUCK_REFLECT(MainMenuHandler);
