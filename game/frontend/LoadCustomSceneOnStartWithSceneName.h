#pragma once
// A loading scene's first frame: hands its fixed scene name to its loader.
#include <string>

#include "engine/core/GameObject.h"
#include "game/frontend/ASyncSceneLoader.h"

class LoadCustomSceneOnStartWithSceneName : public eng::Behaviour {
 public:
  std::string SceneName = "MainMenu";
  eng::Ref<ASyncSceneLoader> Loader;

  void Start() override;
  static void reflect(eng::Registry& r);
};
