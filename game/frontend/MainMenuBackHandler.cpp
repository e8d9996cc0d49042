#include "game/frontend/MainMenuBackHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"


void MainMenuBackHandler::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  eng::Log::Info("Escape Button Pressed");
  if (ExitDialogueInstance) {
    eng::Time::SetTimeScale(1);
    eng::Destroy(ExitDialogueInstance.get());
    ExitDialogueInstance = nullptr;
    eng::Log::Info("Destroy Exit Dialogue");
    return;
  }
  GameExitButtonPressed();
}

void MainMenuBackHandler::GameExitButtonPressed() { OpenDialogue(); }

void MainMenuBackHandler::OpenDialogue() {
  eng::Log::Info("Instantiating Exit Dialogue");
  eng::GameObject& copy = eng::Instantiate(*ExitDialogue, (*ExitDialogue).transform().parent());
  copy.SetActive(true);
  ExitDialogueInstance = &copy;
}

void MainMenuBackHandler::reflect(eng::Registry& r) {
  using Self = MainMenuBackHandler;
  r.Component<Self>("MainMenuBackHandler").Base<eng::Behaviour>() TRUCK_FIELDS(ExitDialogue, ExitDialogueInstance) TRUCK_METHODS(GameExitButtonPressed);
}
TRUCK_REFLECT(MainMenuBackHandler);
