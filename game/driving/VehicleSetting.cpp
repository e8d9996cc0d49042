#include "game/driving/VehicleSetting.h"

#include "engine/reflect/Registry.h"

void VehicleSetting::Start() {}
void VehicleSetting::initVehicleColorChange(int) {}

void VehicleSetting::reflect(eng::Registry& r) {
  using T = VehicleSetting;
  r.Component<T>("VehicleSetting")
      .Base<eng::Behaviour>()
      .Field("SelectedVehicle", &T::SelectedVehicle)
      .Method<&T::initVehicleColorChange>("initVehicleColorChange");
}
TRUCK_REFLECT(VehicleSetting);
