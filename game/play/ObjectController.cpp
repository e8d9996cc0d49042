/*
 * Handles one pickup: a car collider entering either ends the mission, when this is the final
 * object, or activates the next object and restarts the timer. Both paths then add one to the
 * handler's count and schedule this object's destruction.
 */
#include "game/play/ObjectController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "game/play/TargetChainHandler.h"

void ObjectController::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCar(other)) return;
  // The final object leaves the timer alone; NextCPTime is used only when the chain goes on.
  if (isFinalObj) {
    (*TruckGamePlayHandler).SendMessage("JeepGameCompleted");
  } else {
    if (NextObject) NextObject->SetActive(true);
    // A chain without a successor still counts and restarts the timer; only the name is empty.
    eng::Log::Info("NextObject " + (NextObject ? NextObject->name : std::string()));
    (*ObjectTimer).StartTimer(NextCPTime);
  }
  (*objHandler).UpdateTargetCount();
  eng::Destroy(&gameObject(), 0.3f);
}

void ObjectController::reflect(eng::Registry& r) {
  using Self = ObjectController;
  r.Component<Self>("ObjectController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(NextObject, TruckGamePlayHandler, isFinalObj, objHandler, ObjectTimer, NextCPTime);
}
TRUCK_REFLECT(ObjectController);
