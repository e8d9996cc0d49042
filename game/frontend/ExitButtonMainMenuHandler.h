#pragma once
// The main menu's exit dialogue: slows the game to 1/100 while open; yes quits, no closes it.
#include "engine/core/GameObject.h"

class ExitButtonMainMenuHandler : public eng::Behaviour {
 public:
  void Start() override;
  void ExitGameplayYesPressed();
  void ExitGameplayNoPressed();

  static void reflect(eng::Registry& r);
};
