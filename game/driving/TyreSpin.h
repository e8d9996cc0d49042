#pragma once
// Spins its object about its own axes at a steady rate (decorative wheels, fans, beacons).
#include "engine/core/GameObject.h"

class TyreSpin : public eng::Behaviour {
 public:
  float speed = 50;
  float x = 0, y = 0, z = 0;  // degrees per second per unit of speed

  void LateUpdate() override;

  static void reflect(eng::Registry& r);
};
