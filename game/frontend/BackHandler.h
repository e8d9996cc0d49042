#pragma once
// On a selection screen the back key (Escape, the platform's back key, the pad's B or Start)
// returns to the main menu by loading its scene.
#include <string>

#include "engine/core/GameObject.h"

class BackHandler : public eng::Behaviour {
 public:
  std::string BackSceneName = "MainMenu";

  void Update() override;

  static void reflect(eng::Registry& r);
};
