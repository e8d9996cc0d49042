/*
 * Refreshes the speed label and the gear letters in LateUpdate from the car that
 * DrivenVehicle::InPlay returns; without one they keep their last state.
 */
#include "game/driving/DriveReadout.h"

#include <cmath>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/DrivenVehicle.h"
#include "game/driving/VehicleCameraConfig.h"

void DriveReadout::LateUpdate() {
  eng::VehicleController* car = DrivenVehicle::InPlay(vehicles.get());
  if (!car) return;
  const float v = car->forwardSpeed();
  // 10.3 m/s times 3.6 is 37.08, shown as "37 km/h"; reversing reads positive too.
  if (SpeedText)
    if (eng::Text* label = SpeedText->GetComponent<eng::Text>())
      label->text = std::to_string(long(std::lround(std::abs(v) * 3.6f))) + " km/h";
  bool forward = v > 0;
  // Near standstill the sign of v can flip on tiny movements, so the selected gear decides; a car
  // without a VehicleCameraConfig counts as forward.
  if (std::abs(v) < movingSpeed) {
    const VehicleCameraConfig* gear = car->gameObject().GetComponent<VehicleCameraConfig>();
    forward = !gear || gear->isFwdDrive;
  }
  if (FwdDrive) FwdDrive->SetActive(forward);
  if (BwdDrive) BwdDrive->SetActive(!forward);
}

void DriveReadout::reflect(eng::Registry& r) {
  using Self = DriveReadout;
  r.Component<Self>("DriveReadout")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(vehicles, SpeedText, FwdDrive, BwdDrive, movingSpeed);
}
TRUCK_REFLECT(DriveReadout);
