#pragma once
// Spins a set of wheel models by a fixed angle every frame, so their speed follows the frame rate.
#include <vector>

#include "engine/core/GameObject.h"

class RotationScript : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> Wheels;

  void Update() override;

  static void reflect(eng::Registry& r);
};
