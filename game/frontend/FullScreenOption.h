#pragma once
// F5 switches between a 1280 × 720 window and full screen at the display's resolution.
#include "engine/core/GameObject.h"

class FullScreenOption : public eng::Behaviour {
 public:
  void Update() override;
  static void reflect(eng::Registry& r);
};
