#pragma once
// The driver on foot: walks with the joystick, is offered the first parked work vehicle within
// reach (checked once a second), and gets in and out of it, switching camera, controls and the
// vehicle kind's icon, driver figure and fuel gauge. The level controller's object is told who
// has the wheel ("DriveVehicle" with the vehicle entered, "DriverOnFoot" with the character).
#include <vector>

#include "engine/core/GameObject.h"

class FarmerController : public eng::Behaviour {
  using Object = eng::Ref<eng::GameObject>;

 public:
  std::vector<Object> vehicles;  // 0 tractor with trolley, 1 harvester, 2 tractor
  Object HarvestIcon;
  Object TractorIcon;
  Object TractorTralliIcon;
  Object selectedVehicle;
  Object Maincamera;
  Object Dude;
  float minDistanceFromVehicle = 10;
  Object SelectButton;
  Object DisSelectButton;
  Object GamePlayController;
  Object DriveController;
  Object JoyStick;
  Object TractorTralliMan;
  Object HarvestMan;
  Object TractorMan;
  Object TractorFuel;
  Object ThresherFuel;
  Object TractorTralliFuel;
  bool isTractorTralli = false;
  bool isTractor = false;
  bool isThresher = false;
 private:
  bool isDudeDriver = false;

 public:
  void Start() override;
  void Init();
  void VehicleUpdate();
  void CalculateDistance();
  void VehicleSelection();
  void VehicleDisSelection();

  static void reflect(eng::Registry& r);

 private:
  void ClearKinds();
  void HandOver();
};
