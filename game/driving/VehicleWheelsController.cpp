/*
 * Start switches wheelCamera off if one is set; the four wheel references are only registered as
 * fields here, not read.
 */
#include "game/driving/VehicleWheelsController.h"

#include "engine/reflect/Registry.h"

void VehicleWheelsController::Start() {
  if (wheelCamera) wheelCamera->SetActive(false);
}

void VehicleWheelsController::reflect(eng::Registry& r) {
  using T = VehicleWheelsController;
  using Self = T;
  r.Component<Self>("VehicleWheelsController").Base<eng::Behaviour>() TRUCK_FIELDS(wheelCamera, Wheel_FL, Wheel_FR, Wheel_RR, Wheel_RL);
}
TRUCK_REFLECT(VehicleWheelsController);
