#pragma once
// Removes its object after destroyTime seconds of game time.
#include "engine/core/GameObject.h"

class destroyAfter : public eng::Behaviour {
 public:
  float destroyTime = 5;

  void Update() override;

  static void reflect(eng::Registry& r);

 private:
  float timer = 0;
};
