#pragma once
// An animated asynchronous scene load: fades a loading screen in, waits a second, then shows the
// load's progress as a fill and a whole-number percentage until the engine switches scenes.
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/frontend/HDK_UIFade.h"

class ASyncSceneLoader : public eng::Behaviour {
 public:
  eng::Ref<eng::Animation> CircleLoadingEffect;
  eng::Ref<HDK_UIFade> BlackGui;
  eng::Ref<HDK_UIFade> LoadingScreen;
  eng::Ref<eng::GameObject> LoadingScaleImage;  // may be empty
  eng::Ref<eng::Text> LoadingPercentage;

  void Update() override;
  void DemoSceneLoadAsync(const std::string& scene);
  /// Starts the routine behind DemoSceneLoadAsync.
  void CompleteDemoLoading(const std::string& scene);

  /// The running load, or nullptr before the first.
  const std::shared_ptr<eng::AsyncOperation>& operation() const { return async; }

  static void reflect(eng::Registry& r);

 private:
  eng::Routine LoadSteps(std::string scene);
  std::shared_ptr<eng::AsyncOperation> async;
};
