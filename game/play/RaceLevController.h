#pragma once
// Marks a race task's level object; it has no behaviour of its own.
#include "engine/core/GameObject.h"

class RaceLevController : public eng::Behaviour {
 public:
  static void reflect(eng::Registry& r);
};
