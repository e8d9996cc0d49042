#pragma once
// Marks task 5's staged objects; it has no behaviour of its own.
#include "engine/core/GameObject.h"

class InitialObjectOfLev5 : public eng::Behaviour {
 public:
  static void reflect(eng::Registry& r);
};
