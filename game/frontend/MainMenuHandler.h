#pragma once
// Requests the game-started ad when the menu scene starts.
#include "engine/core/GameObject.h"

class MainMenuHandler : public eng::Behaviour {
 public:
  void Start() override;
  void LoadAdsTestSceneWithLoadingScreen() {}
  static void reflect(eng::Registry& r);
};
