#include "game/driving/VehicleWheelsController.h"

#include "engine/reflect/Registry.h"

void VehicleWheelsController::Start() {
  if (wheelCamera) wheelCamera->SetActive(false);
}

void VehicleWheelsController::reflect(eng::Registry& r) {
  using T = VehicleWheelsController;
  r.Component<T>("VehicleWheelsController").Base<eng::Behaviour>().Field("wheelCamera", &T::wheelCamera);
}
TRUCK_REFLECT(VehicleWheelsController);
