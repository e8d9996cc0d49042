/*
 * Runs a passenger pickup as a chain of timed calls. Entering the trigger starts WaitForStop
 * repeating; once its bar is full it freezes the vehicle and schedules ReachDestination, which
 * schedules ResetMapPoint and Reset, and Reset schedules ResetHelp. Leaving the trigger cancels
 * the repeat and zeroes the bar. What WaitForStop freezes or hides, Reset has to release or show
 * again.
 */
#include "game/play/PickPassengerHandler.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Labels.h"

namespace {
constexpr const char* kPlayerTag = "Player";
// Seconds between bar steps. At 0.01 per call the hundredth step lands just under 1, so call 101
// completes the wait, about 4.04 s after entry.
constexpr float kWaitStep = 0.04f;

void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// Unlike Show, this dereferences without a test, so the reference has to be set; a missing
// Animation component is tolerated.
void PlayClip(const eng::Ref<eng::GameObject>& o, const std::string& clip) {
  if (auto* anim = (*o).GetComponent<eng::Animation>()) anim->Play(clip);
}
}  // namespace

void PickPassengerHandler::Start() {
  Show(Destination, false);
  Show(PickCamera, false);
  Show(parkingStop, false);
  if (Passenger) PAnimator = Passenger->GetComponent<eng::Animator>();
  ShowProgress();
}

void PickPassengerHandler::ShowProgress() {
  if (stopImageObj) stopImageObj->transform().SetLocalScale(eng::Vec3(parkingScale, 1, 1));
}

void PickPassengerHandler::OnTriggerEnter(eng::Collider& other) {
  eng::Log::Info("name " + other.gameObject().name);
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  // Each entry starts from an empty bar, so the wait is never resumed halfway.
  parkingScale = 0;
  isVehicleStop = true;
  InvokeRepeating("WaitForStop", kWaitStep, kWaitStep);
}

void PickPassengerHandler::OnTriggerExit(eng::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  Show(parkingStop, false);
  parkingScale = 0;
  isVehicleStop = false;
  CancelInvoke("WaitForStop");
}

// Both flags flip together: kinematic without gravity during boarding, dynamic with gravity
// afterwards.
void PickPassengerHandler::FreezeVehicle(bool frozen) {
  TruckGamePlay& gp = *gController;
  if (!gp.SelectedRickShaw) return;
  if (auto* body = gp.SelectedRickShaw->GetComponent<eng::Rigidbody>()) {
    body->isKinematic = frozen;
    body->useGravity = !frozen;
    body->FieldsChanged();
  }
}

void PickPassengerHandler::WaitForStop() {
  parkingScale += 0.01f;
  if (parkingScale >= 1) {
    parkingScale = 0;
    Show(parkingStop, false);
    // Cleared so that the test at the end of this same call does not show the bar again.
    isVehicleStop = false;
    CancelInvoke("WaitForStop");
    Show(PickCamera, true);
    Show(MainCamera, false);
    gameObject().SetActive(false);  // the scheduled calls below still run
    TruckGamePlay& gp = *gController;
    Show(gp.GameDriveControlls, false);
    Show(gp.BlackOut, true);
    if (gp.SelectedRickShaw) {
      const eng::Transform& spot = (*RickShawPickPosition).transform();
      gp.SelectedRickShaw->transform().SetPositionAndRotation(spot.GetPosition(), spot.GetRotation());
    }
    // Frozen after the move, so the vehicle is held at the pickup spot and not where it stopped.
    FreezeVehicle(true);
    SetLabel(gp.ObjectiveText, "Drop to the Destination ");
    PlayClip(HelpMenu, "DialogAnimShow");
    // Counted from here, ReachDestination runs at 2 s, ResetMapPoint at 5 s, Reset at 7 s and
    // ResetHelp at 10 s.
    Invoke("ReachDestination", 2);
  }
  if (isVehicleStop) {
    Show(parkingStop, true);
    ShowProgress();
  }
}

void PickPassengerHandler::ReachDestination() {
  if (PAnimator) PAnimator->SetBool("isPassengerSit", true);
  Invoke("Reset", 5);
  // Only markers active at this moment are destroyed; inactive children stay.
  if (MarkerArr)
    for (eng::Transform* child : MarkerArr->transform().children())
      if (child->gameObject().activeSelf()) eng::Destroy(&child->gameObject());
  Invoke("ResetMapPoint", 3);
}

void PickPassengerHandler::ResetMapPoint() {
  gameObject().SetActive(false);
  // Reset is still two seconds away, so the destination appears while the pickup camera is on.
  Show(Destination, true);
}

void PickPassengerHandler::Reset() {
  TruckGamePlay& gp = *gController;
  Show(Passenger, false);
  Show(gp.AutoPassenger, true);
  Show(PickCamera, false);
  Show(MainCamera, true);
  // Undoes the freeze from WaitForStop; without it the vehicle would stay kinematic.
  FreezeVehicle(false);
  Invoke("ResetHelp", 3);
  Show(gp.BlackOut, true);
  Show(gp.GameDriveControlls, true);
  if (gp.GameDriveControlls) {
    eng::Transform& panel = gp.GameDriveControlls->transform();
    // At most the first three children get the message, fewer when the panel has fewer.
    for (int i = 0; i < 3 && i < panel.childCount(); ++i) panel.GetChild(i)->gameObject().SendMessage("ResetControlls");
  }
}

void PickPassengerHandler::ResetHelp() { PlayClip(HelpMenu, "DialogAnimHide"); }

void PickPassengerHandler::reflect(eng::Registry& r) {
  using Self = PickPassengerHandler;
  r.Component<Self>("PickPassengerHandler")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(stopImageObj, parkingStop, isVehicleStop, parkingScale, HelpMenu, MainCamera, PickCamera,
                   RickShawPickPosition, gController, Destination, MarkerArr, Passenger, PAnimator)
      TRUCK_METHODS(WaitForStop, ReachDestination, ResetMapPoint, Reset, ResetHelp);
}
TRUCK_REFLECT(PickPassengerHandler);
