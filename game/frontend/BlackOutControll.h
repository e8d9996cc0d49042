#pragma once
// A plain black-out overlay: its animation's last event hides it.
#include "engine/core/GameObject.h"

class BlackOutControll : public eng::Behaviour {
 public:
  void hide();
  static void reflect(eng::Registry& r);
};
