#pragma once
// On every drivable vehicle: holds the gear, turns the single race button into throttle (forward
// gear) or brake (reverse gear) for the vehicle controller, and hands the vehicle's chase distance
// and height to the chase camera when the vehicle is enabled.
#include "engine/core/GameObject.h"
#include "engine/vehicle/IVehicleInputSource.h"

class VehicleCameraConfig : public eng::Behaviour, public eng::IVehicleInputSource {
 public:
  float distance = 10;
  float height = 5;
  int raceInputValue = 0;
  int BrakeInputValue = 0;
  bool isFwdDrive = false;
  eng::Ref<eng::GameObject> FwdDrive;
  eng::Ref<eng::GameObject> BwdDrive;
  bool RacePressed = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void ToggleGear();
  void RaceDidPressed();
  void RaceDidUnPressed();
  /// Works out the race and brake values from the gear and the race button now.
  void TestIsFwdDrive();

  float VehicleRaceInput() const override { return float(raceInputValue); }
  float VehicleBrakeInput() const override { return float(BrakeInputValue); }

  static void reflect(eng::Registry& r);
};
