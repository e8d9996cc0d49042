/*
 * Start asks for two ads: the banner needs an AdInitializer object and is skipped when none is
 * found, while the entry ad is a static call made either way. Update then waits for Escape and
 * loads the scene named in MainMenuSceneName.
 */
#include "game/frontend/SelectionScreenBackHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"

void SelectionScreenBackHandler::Start() {
  if (auto* ads = eng::FindObjectOfType<AdInitializer>()) ads->ShowBannerView();
  AdInitializer::ShowSelectionScreenEntredAd();
}

void SelectionScreenBackHandler::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  eng::Log::Info("selectionscene Back1 ");
  eng::Engine::Current().LoadScene(MainMenuSceneName);
  eng::Log::Info("selectionscene Back 2");
}

void SelectionScreenBackHandler::reflect(eng::Registry& r) {
  using Self = SelectionScreenBackHandler;
  r.Component<Self>("SelectionScreenBackHandler").Base<eng::Behaviour>() TRUCK_FIELDS(MainMenuSceneName);
}
TRUCK_REFLECT(SelectionScreenBackHandler);
