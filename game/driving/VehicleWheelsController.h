#pragma once
// Hides the vehicle's wheel-view camera when the vehicle starts.
#include "engine/core/GameObject.h"

class VehicleWheelsController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> wheelCamera;

  void Start() override;

  static void reflect(eng::Registry& r);
};
