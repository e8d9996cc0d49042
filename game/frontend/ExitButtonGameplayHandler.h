#pragma once
// The gameplay exit dialogue: slows the game to 1/100 while open; no closes it; yes requests the
// back-to-menu ad (the way home is the yes button's further binding, in the scene).
#include <string>

#include "engine/core/GameObject.h"

class ExitButtonGameplayHandler : public eng::Behaviour {
 public:
  std::string GameplayExitSceneName;  // from the shared gameplay settings; nothing reads it

  void Start() override;
  void ExitGameplayYesPressed();
  void ExitGameplayNoPressed();

  static void reflect(eng::Registry& r);
};
