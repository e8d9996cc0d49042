#pragma once
// A loading scene's first frame: hands the scene saved under "TAVOSceneToLoadName" to its loader.
#include "engine/core/GameObject.h"
#include "game/frontend/ASyncSceneLoader.h"

class LoadCustomSceneOnStart : public eng::Behaviour {
 public:
  eng::Ref<ASyncSceneLoader> Loader;

  void Start() override;
  static void reflect(eng::Registry& r);
};
