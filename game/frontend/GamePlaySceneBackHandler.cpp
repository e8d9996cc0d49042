/*
 * Requests an ad when the scene starts, then watches Escape every frame and toggles the exit
 * dialogue through the shared helper functions. ExitDialogueInstance remembers the open copy
 * between presses.
 */
#include "game/frontend/GamePlaySceneBackHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/frontend/ExitDialogueToggle.h"
#include "game/ads/AdInitializer.h"

void GamePlaySceneBackHandler::Start() { AdInitializer::ShowGamePlayStartAdd(); }

void GamePlaySceneBackHandler::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // Returning here keeps the press that closed a dialogue from opening a new one.
  if (CloseExitDialogue(ExitDialogueInstance)) return;
  OpenDialogue();
}

void GamePlaySceneBackHandler::OpenDialogue() {
  OpenExitDialogue(ExitDialogue, ExitDialogueInstance);
}

void GamePlaySceneBackHandler::reflect(eng::Registry& r) {
  using Self = GamePlaySceneBackHandler;
  r.Component<Self>("GamePlaySceneBackHandler").Base<eng::Behaviour>() TRUCK_FIELDS(ExitDialogue, ExitDialogueInstance);
}
TRUCK_REFLECT(GamePlaySceneBackHandler);
