#pragma once
// A per-vehicle settings holder kept for the scenes that carry it; it has no behaviour.
#include "engine/core/GameObject.h"

class VehicleSetting : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> SelectedVehicle;

  void Start() override;
  void initVehicleColorChange(int VehicleIndex);

  static void reflect(eng::Registry& r);
};
