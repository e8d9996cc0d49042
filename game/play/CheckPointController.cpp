/*
 * Advances the checkpoint chain in two steps: entering the trigger hides the marker and schedules
 * Reset by name, and Reset moves on the chain, the count and the timer 0.2 s later.
 */
#include "game/play/CheckPointController.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/TargetChainHandler.h"

void CheckPointController::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCar(other)) return;
  if (auto* marker = gameObject().GetComponent<eng::MeshRenderer>()) marker->SetEnabled(false);
  Invoke("Reset", 0.2f);
}

void CheckPointController::Reset() {
  // The delay keeps this object alive while the rest of Reset runs.
  eng::Destroy(&gameObject(), 0.2f);
  // The last checkpoint may leave this empty, but CPH and ChTimer must be set on it too.
  if (NextCheckPoint) NextCheckPoint->SetActive(true);
  if (isFinal) (*gameplay).SendMessage("JeepGameCompleted");
  (*CPH).UpdateTargetCount();
  (*ChTimer).StartTimer(NextCPTime);  // the final checkpoint restarts it too
}

void CheckPointController::reflect(eng::Registry& r) {
  using Self = CheckPointController;
  r.Component<Self>("CheckPointController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(NextCheckPoint, NextCPTime, isFinal, CPH, gameplay, ChTimer)
      TRUCK_METHODS(Reset);
}
TRUCK_REFLECT(CheckPointController);
