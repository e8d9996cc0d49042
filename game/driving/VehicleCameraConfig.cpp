/*
 * Turns the gear and the race button into the two values that VehicleRaceInput and
 * VehicleBrakeInput return. The button calls only record RacePressed; Update recomputes both
 * values each frame, so a press or gear change takes effect at the next TestIsFwdDrive.
 */
#include "game/driving/VehicleCameraConfig.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "game/driving/VehicleCamera.h"

// Copies the values once per enabling: later changes to distance or height here do not reach the
// camera until the vehicle is enabled again.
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

// Each branch zeroes the other value, so throttle and brake are not both 1, even when the gear
// flips while the button is held.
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
  using Self = T;
  r.Component<Self>("VehicleCameraConfig")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(distance, height, raceInputValue, BrakeInputValue, isFwdDrive, FwdDrive, BwdDrive, RacePressed)
      TRUCK_METHODS(ToggleGear, RaceDidPressed, RaceDidUnPressed, TestIsFwdDrive);
}
TRUCK_REFLECT(VehicleCameraConfig);
