/*
 * Runs the exit dialogue during play: Start slows time and requests an ad, and both buttons
 * restore normal speed before their own work.
 */
#include "game/frontend/ExitButtonGameplayHandler.h"

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"
#include "game/frontend/SharedGameplaySettings.h"

void ExitButtonGameplayHandler::Start() {
  // Game time still creeps forward, as the scale is not zero: one real second advances it by 0.01
  // s.
  eng::Time::SetTimeScale(0.01f);
  AdInitializer::ShowGameplayExitDialogueAdd();
  GameplayExitSceneName = eng::Resources::Load<SharedGameplaySettings>("GameplaySettings").MainMenuSceneName;
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
  // The time scale is global and outlives this object, so destroying the dialogue alone would
  // leave the game slowed.
  eng::Time::SetTimeScale(1);
  eng::Destroy(&gameObject());
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
  eng::Time::SetTimeScale(1);
  AdInitializer::ShowBackToMainMenuScreenAdd();
}

void ExitButtonGameplayHandler::reflect(eng::Registry& r) {
  using Self = ExitButtonGameplayHandler;
  r.Component<Self>("ExitButtonGameplayHandler").Base<eng::Behaviour>()
      TRUCK_FIELDS(GameplayExitSceneName)
      TRUCK_METHODS(ExitGameplayYesPressed, ExitGameplayNoPressed);
}
TRUCK_REFLECT(ExitButtonGameplayHandler);
