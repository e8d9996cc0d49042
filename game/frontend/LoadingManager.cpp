#include "game/frontend/LoadingManager.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void LoadingManager::Start() { startLoading(); }

void LoadingManager::startLoading() { StartCoroutine(LoadLevel()); }

eng::Routine LoadingManager::LoadLevel() {
  asyncOper = eng::Engine::Current().LoadSceneAsync(LevelName);
  const std::shared_ptr<eng::AsyncOperation> op = asyncOper;
  if (!op) co_return;  // not in the build list: the engine has logged it
  op->allowSceneActivation = false;
  // The frame's `op` keeps the load alive. The condition takes a plain pointer: with g++ 12 a
  // shared_ptr captured in the co_await operand crashed when the routine was stopped early.
  eng::AsyncOperation* load = op.get();
  co_await eng::WaitUntil{[load] { return load->isDone(); }};
}

void LoadingManager::Update() {
  if (!asyncOper) return;
  (*loadingSlider).SetValue(asyncOper->progress());
  if (asyncOper->progress() > 0.8f) ActivateScene();
}

void LoadingManager::ActivateScene() {
  if (asyncOper) asyncOper->allowSceneActivation = true;
}

void LoadingManager::reflect(eng::Registry& r) {
  using Self = LoadingManager;
  r.Component<Self>("LoadingManager").Base<eng::Behaviour>() TRUCK_FIELDS(LevelName, loadingSlider)
      // The handle reads as its progress, or null before a load has started.
      .Property<std::optional<float>>("asyncOper", [](const Self& s) -> std::optional<float> {
        if (!s.asyncOper) return std::nullopt;
        return s.asyncOper->progress();
      })
      TRUCK_FIELDS(num) TRUCK_METHODS(startLoading, ActivateScene);
}
TRUCK_REFLECT(LoadingManager);
