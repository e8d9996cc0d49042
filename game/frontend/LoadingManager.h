#pragma once
// A loading panel with a slider: loads LevelName asynchronously with activation held back, shows
// the progress on the slider and lets the new scene in once progress is strictly above 0.8.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

class LoadingManager : public eng::Behaviour {
 public:
  std::string LevelName;
  eng::Ref<eng::Slider> loadingSlider;

  void Start() override;
  void Update() override;
  void startLoading();
  void ActivateScene();

  static void reflect(eng::Registry& r);

 private:
  eng::Routine LoadLevel();
  std::shared_ptr<eng::AsyncOperation> asyncOper;
  float num = 0;  // kept as the panel has it; nothing reads it
};
