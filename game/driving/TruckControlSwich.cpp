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
  r.Component<T>("TruckControlSwich")
      .Base<eng::Behaviour>()
      .Field("mTruckController", &T::mTruckController)
      .Field("switchBTN", &T::switchBTN)
      .Field("steeringWheel", &T::steeringWheel)
      .Field("arrowBTN", &T::arrowBTN)
      .Field("isSteering", &T::isSteering)
      .Method<&T::changeController>("changeController");
}
TRUCK_REFLECT(TruckControlSwich);
