/*
 * Runs the main menu's exit dialogue: opening it slows time and requests an ad, and the buttons
 * either remove the dialogue or quit the application. Both restore normal speed first.
 */
#include "game/frontend/ExitButtonMainMenuHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"

void ExitButtonMainMenuHandler::Start() {
  eng::Time::SetTimeScale(0.01f);
  AdInitializer::ShowMainMenuExitDialogueAdd();
  eng::Log::Info("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
  // The scale set in Start is global, so it has to be undone here; destroying the object does not
  // reset it.
  eng::Time::SetTimeScale(1);
  eng::Destroy(&gameObject());
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
  eng::Time::SetTimeScale(1);
  eng::Log::Info("Quting Application");
  eng::Application::Quit();
}

void ExitButtonMainMenuHandler::reflect(eng::Registry& r) {
  using Self = ExitButtonMainMenuHandler;
  r.Component<Self>("ExitButtonMainMenuHandler").Base<eng::Behaviour>()
      TRUCK_METHODS(ExitGameplayYesPressed, ExitGameplayNoPressed);
}
TRUCK_REFLECT(ExitButtonMainMenuHandler);
