/*
 * changeController keeps the controller's steeringWheelMode, isSteering and the button sprite in
 * step. Start looks the controller up on the same object; without one the flag and sprite still
 * change. isSteering begins true, so the first call selects the arrows.
 */
#include "game/driving/TruckControlSwich.h"

#include "engine/reflect/Registry.h"

void TruckControlSwich::Start() { mTruckController = gameObject().GetComponent<eng::VehicleController>(); }

void TruckControlSwich::changeController() {
  if (isSteering) {
    if (mTruckController) mTruckController->steeringWheelMode = false;
    isSteering = false;
    if (switchBTN) switchBTN->sprite = steeringWheel;
  } else {
    if (mTruckController) mTruckController->steeringWheelMode = true;
    isSteering = true;
    if (switchBTN) switchBTN->sprite = arrowBTN;
  }
}

void TruckControlSwich::reflect(eng::Registry& r) {
  using T = TruckControlSwich;
  using Self = T;
  r.Component<Self>("TruckControlSwich")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(mTruckController, switchBTN, steeringWheel, arrowBTN, isSteering)
      TRUCK_METHODS(changeController);
}
TRUCK_REFLECT(TruckControlSwich);
