/*
 * Derives both light states afresh in each LateUpdate from the VehicleController on the same
 * object, after Start has switched the lights off.
 */
#include "game/driving/VehicleLights.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/vehicle/VehicleController.h"

void VehicleLights::Start() {
  if (brakeLights) brakeLights->SetActive(false);
  if (reverseLights) reverseLights->SetActive(false);
}

void VehicleLights::LateUpdate() {
  const eng::VehicleController* car = gameObject().GetComponent<eng::VehicleController>();
  if (!car) return;
  // Signed, so each gear direction has its own test: at 5 m/s in a forward gear a brakeInput of
  // 0.2 lights the brakes, while at 0.1 m/s neither pedal nor handbrake does.
  const float v = car->forwardSpeed();
  const bool reverse = car->currentGear() < 0;
  // The controller brakes with a negative motor input against the way the gearbox points.
  const bool braking = (car->handbrakeInput() && std::abs(v) > rollingSpeed) ||
                       (!reverse && car->brakeInput() > 0.05f && v > rollingSpeed) ||
                       (reverse && car->gasInput() > 0.05f && v < -rollingSpeed);
  // SetActive is called only when the state differs, not every frame.
  if (brakeLights && brakeLights->activeSelf() != braking) brakeLights->SetActive(braking);
  if (reverseLights && reverseLights->activeSelf() != reverse) reverseLights->SetActive(reverse);
}

void VehicleLights::reflect(eng::Registry& r) {
  using Self = VehicleLights;
  r.Component<Self>("VehicleLights")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(brakeLights, reverseLights, rollingSpeed);
}
TRUCK_REFLECT(VehicleLights);
