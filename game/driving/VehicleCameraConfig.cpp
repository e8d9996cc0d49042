#include "game/driving/VehicleCameraConfig.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "game/driving/VehicleCamera.h"

void VehicleCameraConfig::OnEnable() {
  eng::Camera* main = eng::Camera::main();
  if (!main) return;
  if (VehicleCamera* chase = main->gameObject().GetComponent<VehicleCamera>()) {
    chase->distance = distance;
    chase->height = height;
  }
}

// Flipping once here means a vehicle saved in reverse (the default) starts in forward gear.
void VehicleCameraConfig::Start() { ToggleGear(); }

void VehicleCameraConfig::Update() { TestIsFwdDrive(); }

void VehicleCameraConfig::ToggleGear() {
  isFwdDrive = !isFwdDrive;
  if (FwdDrive) FwdDrive->SetActive(isFwdDrive);
  if (BwdDrive) BwdDrive->SetActive(!isFwdDrive);
}

void VehicleCameraConfig::RaceDidPressed() { RacePressed = true; }
void VehicleCameraConfig::RaceDidUnPressed() { RacePressed = false; }

void VehicleCameraConfig::TestIsFwdDrive() {
  if (isFwdDrive) {
    BrakeInputValue = 0;
    raceInputValue = RacePressed ? 1 : 0;
  } else {
    raceInputValue = 0;
    BrakeInputValue = RacePressed ? 1 : 0;
  }
}

void VehicleCameraConfig::reflect(eng::Registry& r) {
  using T = VehicleCameraConfig;
  r.Component<T>("VehicleCameraConfig")
      .Base<eng::Behaviour>()
      .Field("distance", &T::distance)
      .Field("height", &T::height)
      .Field("raceInputValue", &T::raceInputValue)
      .Field("BrakeInputValue", &T::BrakeInputValue)
      .Field("isFwdDrive", &T::isFwdDrive)
      .Field("FwdDrive", &T::FwdDrive)
      .Field("BwdDrive", &T::BwdDrive)
      .Field("RacePressed", &T::RacePressed)
      .Method<&T::ToggleGear>("ToggleGear")
      .Method<&T::RaceDidPressed>("RaceDidPressed")
      .Method<&T::RaceDidUnPressed>("RaceDidUnPressed")
      .Method<&T::TestIsFwdDrive>("TestIsFwdDrive");
}
TRUCK_REFLECT(VehicleCameraConfig);
