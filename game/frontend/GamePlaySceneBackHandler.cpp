#include "game/frontend/GamePlaySceneBackHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"

void GamePlaySceneBackHandler::Start() { AdInitializer::ShowGamePlayStartAdd(); }

void GamePlaySceneBackHandler::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  eng::Log::Info("Escape Button Pressed");
  if (ExitDialogueInstance) {
    eng::Time::SetTimeScale(1);
    eng::Destroy(ExitDialogueInstance.get());
    ExitDialogueInstance = nullptr;
    eng::Log::Info("Destroy Exit Dialogue");
    return;
  }
  OpenDialogue();
}

void GamePlaySceneBackHandler::OpenDialogue() {
  eng::Log::Info("Instantiating Exit Dialogue");
  eng::GameObject& copy = eng::Instantiate(*ExitDialogue, (*ExitDialogue).transform().parent());
  copy.SetActive(true);
  ExitDialogueInstance = &copy;
}

void GamePlaySceneBackHandler::reflect(eng::Registry& r) {
  using Self = GamePlaySceneBackHandler;
  r.Component<Self>("GamePlaySceneBackHandler").Base<eng::Behaviour>() TRUCK_FIELDS(ExitDialogue, ExitDialogueInstance);
}
TRUCK_REFLECT(GamePlaySceneBackHandler);
