#pragma once
// A button that grants the rewarded-video coins at once (no video is played on this path).
#include "engine/core/GameObject.h"

class WatchVideoGetCoins : public eng::Behaviour {
 public:
  void WatchVideoAndGetCoins();
  static void reflect(eng::Registry& r);
};
