/*
 * Runs a scene load behind a loading screen. DemoSceneLoadAsync resets the display and starts
 * LoadSteps, a coroutine that fades the screen in, waits, starts the load and then moves the fill
 * once a frame. Update works from the same handle, async, and writes the percentage on its own.
 */
#include "game/frontend/ASyncSceneLoader.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/state/Labels.h"

void ASyncSceneLoader::DemoSceneLoadAsync(const std::string& scene) {
  SetLabel(LoadingPercentage, "0");
  (*LoadingScreen).gameObject().SetActive(true);
  // Clears a pause or slow motion left by the game before the loading steps begin.
  eng::Time::SetTimeScale(1);
  (*CircleLoadingEffect).Play();
  (*BlackGui).TextOut = false;
  BlackGui->TextIn = true;
  CompleteDemoLoading(scene);
}

void ASyncSceneLoader::CompleteDemoLoading(const std::string& scene) { StartCoroutine(LoadSteps(scene)); }

// Takes the name by value: the coroutine outlives the call that started it, and a reference could
// dangle after the first wait.
eng::Routine ASyncSceneLoader::LoadSteps(std::string scene) {
  eng::GameObject& screen = (*LoadingScreen).gameObject();
  // Keeps the buttons behind the loading screen from being pressed during the load.
  if (auto* group = screen.GetComponent<eng::CanvasGroup>()) group->SetBlocksRaycasts(true);
  LoadingScreen->TextOut = false;
  LoadingScreen->TextIn = true;
  co_await eng::WaitSeconds{1.0f};
  async = eng::Engine::Current().LoadSceneAsync(scene);
  // The local copy keeps this operation alive for the loop even if a second load replaces async.
  const std::shared_ptr<eng::AsyncOperation> op = async;
  if (!op) co_return;  // unknown scene: the engine has said so; we stay
  for (;;) {
    if (op->isDone()) co_return;
    if (LoadingScaleImage)
      if (auto* fill = LoadingScaleImage->GetComponent<eng::Image>()) fill->SetFillAmount(op->progress() + 0.1f);
    // At 0.9 the line above has just set the fill to 1.0, so there is nothing left to draw.
    if (op->progress() >= 0.9f) co_return;
    co_await eng::NextFrame{};
  }
}

void ASyncSceneLoader::Update() {
  if (!async) return;
  // The cast cuts off the fraction, so a progress of 0.456 reads 45.
  SetLabel(LoadingPercentage, std::to_string(static_cast<int>(async->progress() * 100.0f)));
}

void ASyncSceneLoader::reflect(eng::Registry& r) {
  using Self = ASyncSceneLoader;
  r.Component<Self>("ASyncSceneLoader").Base<eng::Behaviour>()
      TRUCK_FIELDS(CircleLoadingEffect, BlackGui, LoadingScreen, LoadingScaleImage, LoadingPercentage)
      // The handle reads as its progress, or null before a load has started.
      .Property<std::optional<float>>("async", [](const Self& s) -> std::optional<float> {
        if (!s.async) return std::nullopt;
        return s.async->progress();
      })
      TRUCK_METHODS(DemoSceneLoadAsync, CompleteDemoLoading);
}
TRUCK_REFLECT(ASyncSceneLoader);
