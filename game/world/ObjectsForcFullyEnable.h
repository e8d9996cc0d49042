#pragma once
// Shows a list of objects shortly after the scene starts (0.3 s of game time after creation).
#include <vector>

#include "engine/core/GameObject.h"

class ObjectsForcFullyEnable : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> ObjectsToEnable;

  void Awake() override;
  void Enables();

  static void reflect(eng::Registry& r);
};
