/*
 * Drives three kinds of target chain: checkpoints, objects and photo points. The handler shows the
 * first target and sets up a counter; a target entered by the car reveals its successor, adds to
 * the count and destroys itself, and the final one reports completion. Checkpoints and photos
 * finish through a delayed Reset, while objects do it all in the trigger call. Photos also slow
 * time, and a separate camera script tracks the car and shows the flash.
 */
#include "game/play/TargetMissions.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Labels.h"

namespace {
// The first test in all three trigger handlers; a collider with another tag has no effect on a
// target.
bool IsPlayerCar(eng::Collider& other) { return other.gameObject().CompareTag(kCarColliderTag); }

// Three taken out of eight reads "3 / 8".
std::string Counter(int taken, int total) { return std::to_string(taken) + " / " + std::to_string(total); }

// Shows element 0 of a chain and hides the rest.
void ShowOnlyFirst(const std::vector<eng::Ref<eng::GameObject>>& chain) {
  // Unset entries are skipped, so if slot 0 is unset nothing in the chain is shown.
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]) chain[i]->SetActive(i == 0);
}
}  // namespace

// ---- the shared counter ----

void TargetChainHandler::StartCounting(eng::GameObject& panel) {
  panel.SetActive(true);
  // Read once, so targets destroyed later do not shrink the total.
  maxTargetCount = transform().childCount();  // the children, not the chain array
  ShowCount();
}

void TargetChainHandler::UpdateTargetCount() {
  // With a total of 5, the first call takes the label from "0 / 5" to "1 / 5".
  ++currentTargetCount;
  ShowCount();
}

void TargetChainHandler::ShowCount() { SetLabel(TargetText, Counter(currentTargetCount, maxTargetCount)); }

// ---- checkpoints ----

void CheckPointHander::Start() {
  InitTargets();
  InitPhotos();
}

// The panel is dereferenced without a test, so CheckPointTarget has to be set.
void CheckPointHander::InitTargets() { StartCounting(*CheckPointTarget); }

// Works on checkpoints, despite the method's name.
void CheckPointHander::InitPhotos() { ShowOnlyFirst(CheckPoints); }

void CheckPointController::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCar(other)) return;
  // Only the renderer goes off now; the object has to live on until Reset has run.
  if (auto* marker = gameObject().GetComponent<eng::MeshRenderer>()) marker->SetEnabled(false);
  // Reset follows after 0.2 and its Destroy waits another 0.2, so the object goes about 0.4 after
  // contact.
  Invoke("Reset", 0.2f);
}

void CheckPointController::Reset() {
  // Scheduled first but delayed, so the rest of Reset still works on a live object.
  eng::Destroy(&gameObject(), 0.2f);
  if (NextCheckPoint) NextCheckPoint->SetActive(true);
  // Completion is sent before this last target is added to the counter.
  if (isFinal) (*gameplay).SendMessage("JeepGameCompleted");
  (*CPH).UpdateTargetCount();
  (*ChTimer).StartTimer(NextCPTime);  // the final checkpoint restarts it too
}

// ---- objects ----

void ObjectsHander::Start() {
  // The timer and the counter panel wait one second; the first object is shown right away.
  Invoke("InitTargets", 1);
  InitObjects();
}

void ObjectsHander::InitTargets() {
  (*ObjectTimer).SetActive(true);
  // The children are counted here, after the delay, not when the handler starts.
  StartCounting(*ObjectTarget);
}

void ObjectsHander::InitObjects() { ShowOnlyFirst(Objects); }

void ObjectController::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCar(other)) return;
  // Only a non-final object restarts the timer, unlike checkpoints, where each one does.
  if (isFinalObj) {
    (*TruckGamePlayHandler).SendMessage("JeepGameCompleted");
  } else {
    if (NextObject) NextObject->SetActive(true);
    // A chain without a successor still counts and restarts the timer; only the name is empty.
    eng::Log::Info("NextObject " + (NextObject ? NextObject->name : std::string()));
    (*ObjectTimer).StartTimer(NextCPTime);
  }
  (*objHandler).UpdateTargetCount();
  // There is no Reset step as in the other two chains: the work is already done, and the object
  // merely lingers for 0.3.
  eng::Destroy(&gameObject(), 0.3f);
}

// ---- photos ----

void PhotosHander::Start() {
  InitTargets();
  InitPhotos();
}

void PhotosHander::InitTargets() { StartCounting(*PhotoTarget); }

void PhotosHander::InitPhotos() { ShowOnlyFirst(Photos); }

// Hidden until the car arrives, so that the main camera keeps the view.
void PhotoController::Start() { (*camera).SetActive(false); }

void PhotoController::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayerCar(other)) return;
  // The time scale is global: the whole game runs at a fifth until Reset puts it back, so Reset
  // has to follow each photo.
  eng::Time::SetTimeScale(0.2f);
  (*PCH).playertrans = &other.transform();
  (*camera).SetActive(true);
  (*MainCamera).SetActive(false);
  Invoke("Reset", 0.8f);
}

void PhotoController::Reset() {
  // Set to a fixed 1; a different scale in force before the photo is not brought back.
  eng::Time::SetTimeScale(1);
  (*camera).SetActive(false);
  (*MainCamera).SetActive(true);
  eng::Destroy(&gameObject(), 0.2f);
  if (NextPhoto) NextPhoto->SetActive(true);
  // The flag alone ends the mission; a missing successor without it just stops the chain.
  if (isFinal) (*gameplay).SendMessage("JeepGameCompleted");
  (*PH).UpdateTargetCount();
}

// The capture is scheduled by this component's own start, not by PhotoController.
void photoCameraHandle::Start() { Invoke("Captured", 0.2f); }

void photoCameraHandle::Update() {
  // Turned anew each frame because the car keeps moving; until PhotoController hands over a
  // transform, the camera keeps its orientation.
  if (playertrans) transform().LookAt(*playertrans);
}

void photoCameraHandle::Captured() {
  (*flash).SetActive(true);
  (*gameplay).SendMessage("TuKhichMeriPhoto");
  eng::Log::Info("captured");
}

// ---- registration ----

void TargetChainHandler::reflect(eng::Registry& r) {
  using Self = TargetChainHandler;
  // The counter fields are listed here only; the three handlers name this type as their base.
  r.Component<Self>("TargetChainHandler")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(currentTargetCount, maxTargetCount, TargetText)
      TRUCK_METHODS(UpdateTargetCount);
}
TRUCK_REFLECT(TargetChainHandler);

void CheckPointHander::reflect(eng::Registry& r) {
  using Self = CheckPointHander;
  r.Component<Self>("CheckPointHander")
      .Base<TargetChainHandler>()
      TRUCK_FIELDS(CheckPoints, CheckPointTarget)
      TRUCK_METHODS(InitTargets, InitPhotos);
}
TRUCK_REFLECT(CheckPointHander);

void CheckPointController::reflect(eng::Registry& r) {
  using Self = CheckPointController;
  // Reset is the method OnTriggerEnter schedules by its name as a string, so the two have to be
  // renamed together.
  r.Component<Self>("CheckPointController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(NextCheckPoint, NextCPTime, isFinal, CPH, gameplay, ChTimer)
      TRUCK_METHODS(Reset);
}
TRUCK_REFLECT(CheckPointController);

void ObjectsHander::reflect(eng::Registry& r) {
  using Self = ObjectsHander;
  // InitTargets is likewise scheduled by name, from Start; InitObjects is called directly.
  r.Component<Self>("ObjectsHander")
      .Base<TargetChainHandler>()
      TRUCK_FIELDS(Objects, ObjectTimer, ObjectTarget)
      TRUCK_METHODS(InitTargets, InitObjects);
}
TRUCK_REFLECT(ObjectsHander);

void ObjectController::reflect(eng::Registry& r) {
  using Self = ObjectController;
  // No methods are listed, as this class schedules none by name.
  r.Component<Self>("ObjectController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(NextObject, TruckGamePlayHandler, isFinalObj, objHandler, ObjectTimer, NextCPTime);
}
TRUCK_REFLECT(ObjectController);

void PhotosHander::reflect(eng::Registry& r) {
  using Self = PhotosHander;
  r.Component<Self>("PhotosHander")
      .Base<TargetChainHandler>()
      TRUCK_FIELDS(Photos, PhotoTarget)
      TRUCK_METHODS(InitTargets, InitPhotos);
}
TRUCK_REFLECT(PhotosHander);

void photoCameraHandle::reflect(eng::Registry& r) {
  using Self = photoCameraHandle;
  // Captured is the name that Start passes to Invoke.
  r.Component<Self>("photoCameraHandle")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(playertrans, flash, gameplay)
      TRUCK_METHODS(Captured);
}
TRUCK_REFLECT(photoCameraHandle);

void PhotoController::reflect(eng::Registry& r) {
  using Self = PhotoController;
  // PCH links to the camera script, which gets the car's transform from this class.
  r.Component<Self>("PhotoController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(PCH, camera, MainCamera, NextPhoto, isFinal, PH, gameplay)
      TRUCK_METHODS(Reset);
}
TRUCK_REFLECT(PhotoController);
