/*
 * A press of the key is first offered to the open dialogue. Only if nothing was closed does it
 * take the same route as the exit button. ExitDialogueInstance is the state that both helpers work
 * on.
 */
#include "game/frontend/MainMenuBackHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/frontend/ExitDialogueToggle.h"

void MainMenuBackHandler::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // Returning here stops one press from closing the dialogue and opening it again in the same
  // frame.
  if (CloseExitDialogue(ExitDialogueInstance)) return;
  GameExitButtonPressed();
}

void MainMenuBackHandler::GameExitButtonPressed() { OpenDialogue(); }

void MainMenuBackHandler::OpenDialogue() {
  OpenExitDialogue(ExitDialogue, ExitDialogueInstance);
}

void MainMenuBackHandler::reflect(eng::Registry& r) {
  using Self = MainMenuBackHandler;
  r.Component<Self>("MainMenuBackHandler").Base<eng::Behaviour>() TRUCK_FIELDS(ExitDialogue, ExitDialogueInstance) TRUCK_METHODS(GameExitButtonPressed);
}
TRUCK_REFLECT(MainMenuBackHandler);
