/*
 * Runs one photo stop. A car collider entering slows time to a fifth, gives the photo camera its
 * subject and swaps cameras. Reset, scheduled from there, restores time and the main camera,
 * reveals the next point and adds to the count.
 */
#include "game/play/PhotoController.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "game/play/TargetChainHandler.h"

void PhotoController::Start() { (*camera).SetActive(false); }

void PhotoController::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCar(other)) return;
  eng::Time::SetTimeScale(0.2f);
  (*PCH).playertrans = &other.transform();
  (*camera).SetActive(true);
  (*MainCamera).SetActive(false);
  Invoke("Reset", 0.8f);
}

void PhotoController::Reset() {
  eng::Time::SetTimeScale(1);
  (*camera).SetActive(false);
  (*MainCamera).SetActive(true);
  eng::Destroy(&gameObject(), 0.2f);
  if (NextPhoto) NextPhoto->SetActive(true);
  // The flag, not a missing successor, ends the mission.
  if (isFinal) (*gameplay).SendMessage("JeepGameCompleted");
  (*PH).UpdateTargetCount();
}

void PhotoController::reflect(eng::Registry& r) {
  using Self = PhotoController;
  r.Component<Self>("PhotoController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(PCH, camera, MainCamera, NextPhoto, isFinal, PH, gameplay)
      TRUCK_METHODS(Reset);
}
TRUCK_REFLECT(PhotoController);
