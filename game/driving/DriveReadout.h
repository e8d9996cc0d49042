#pragma once
// On the HUD: the speedometer of the vehicle in play (km/h from its speed along its length) and
// the gear letters following the way it is actually moving; at a standstill they show the gear
// the gear button has set.
#include "engine/core/GameObject.h"

class DriveReadout : public eng::Behaviour {
 public:
  /// The vehicles: the active one with a VehicleController is read, unless the scene hands the
  /// wheel over (DrivenVehicle); then the vehicle in play is.
  eng::Ref<eng::GameObject> vehicles;
  /// The speedometer's label ("37 km/h").
  eng::Ref<eng::GameObject> SpeedText;
  // The gear button's letters.
  eng::Ref<eng::GameObject> FwdDrive;
  eng::Ref<eng::GameObject> BwdDrive;
  /// Below this speed (m/s) the letters show the selected gear rather than the direction of travel.
  float movingSpeed = 0.5f;

  void LateUpdate() override;

  static void reflect(eng::Registry& r);
};
