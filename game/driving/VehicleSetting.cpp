/*
 * Start and initVehicleColorChange do nothing; what remains is the registration of the
 * SelectedVehicle field and the method name.
 */
#include "game/driving/VehicleSetting.h"

#include "engine/reflect/Registry.h"

void VehicleSetting::Start() {}
void VehicleSetting::initVehicleColorChange(int) {}

void VehicleSetting::reflect(eng::Registry& r) {
  using T = VehicleSetting;
  using Self = T;
  r.Component<Self>("VehicleSetting")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(SelectedVehicle)
      TRUCK_METHODS(initVehicleColorChange);
}
TRUCK_REFLECT(VehicleSetting);
