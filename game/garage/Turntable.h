#pragma once
// The showroom's turntable: turns its object about the vertical axis at a steady rate of game time.
#include "engine/core/GameObject.h"

class Turntable : public eng::Behaviour {
 public:
  float degreesPerSecond = 20;

  void Update() override;

  static void reflect(eng::Registry& r);
};
