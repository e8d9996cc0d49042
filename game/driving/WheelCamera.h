#pragma once
// Marks a vehicle's wheel view point for the camera manager.
#include "engine/core/GameObject.h"

class WheelCamera : public eng::Behaviour {
 public:
  static void reflect(eng::Registry& r);
};
