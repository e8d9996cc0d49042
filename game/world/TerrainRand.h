#pragma once
// Scatter settings for placing copies of a template over the terrain in the editor; nothing runs.
#include "engine/core/GameObject.h"

class TerrainRand : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> prefab;
  int count = 1000;
  float randomRotationX = 0;
  float randomRotationY = 0;
  float randomRotationZ = 0;

  static void reflect(eng::Registry& r);
};
