#pragma once
// Marks a vehicle's cockpit view point for the camera manager, which hides `CarExterior` there.
#include "engine/core/GameObject.h"

class CockpitCamera : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> CarExterior;
  static void reflect(eng::Registry& r);
};
