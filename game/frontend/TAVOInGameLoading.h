#pragma once
// The loading scene's direct loader: loads the scene saved under "TAVOSceneToLoadName".
#include "engine/core/GameObject.h"

class TAVOInGameLoading : public eng::Behaviour {
 public:
  void Start() override;
  static void reflect(eng::Registry& r);
};
