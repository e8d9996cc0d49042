#pragma once
// Keeps the menu music alive across the scenes at build positions 0 and 1; only one plays.
#include "engine/core/GameObject.h"

class MusicManager : public eng::Behaviour {
 public:
  static eng::Ref<MusicManager> instance;
  void Start() override;
  void Update() override;
  static void reflect(eng::Registry& r);
};
