/*
 * Polls for Escape each frame and loads the scene named in BackSceneName. GetKeyDown reports only
 * the frame of the press, so holding the key does not request the scene again.
 */
#include "game/frontend/BackHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"



void BackHandler::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  eng::Log::Info("selectionscene Back1 ");
  eng::Engine::Current().LoadScene(BackSceneName);
  eng::Log::Info("selectionscene Back 2");
}

void BackHandler::reflect(eng::Registry& r) {
  using Self = BackHandler;
  r.Component<Self>("BackHandler").Base<eng::Behaviour>() TRUCK_FIELDS(BackSceneName);
}
TRUCK_REFLECT(BackHandler);
