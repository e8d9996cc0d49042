#pragma once
// A passenger pickup place: the vehicle waits inside the trigger while a progress bar fills, then
// a short boarding scene runs under its own camera with the vehicle frozen at the pickup spot, and
// control comes back with the passenger seated and the destination shown.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/play/TruckGamePlay.h"

class PickPassengerHandler : public eng::Behaviour {
  using Object = eng::Ref<eng::GameObject>;

 public:
  Object stopImageObj;
  Object parkingStop;
 private:
  bool isVehicleStop = false;
  float parkingScale = 0;  // single precision on purpose: a hundred 0.01 steps stay just below 1
 public:
  Object HelpMenu;
  Object MainCamera;
  Object PickCamera;
  Object RickShawPickPosition;
  eng::Ref<TruckGamePlay> gController;
  Object Destination;
  Object MarkerArr;
  Object Passenger;
 private:
  eng::Ref<eng::Animator> PAnimator;

 public:
  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void WaitForStop();
  void ReachDestination();
  void ResetMapPoint();
  void Reset();
  void ResetHelp();

  static void reflect(eng::Registry& r);

 private:
  void ShowProgress();
  void FreezeVehicle(bool frozen);
};
