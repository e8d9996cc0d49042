#pragma once
// The showroom panel: one vehicle on show at a time, next and previous arrows, buying a locked
// vehicle with coins, the doors to the paint, wheel and accessory shops, and the way on to the
// task list (or, in free drive, straight to the loading panel).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class VehicleLockController;

class BusSelection : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> BlackOut;
  eng::Ref<eng::Text> TotalCoins;
  eng::Ref<eng::GameObject> LoadingSpin;
  eng::Ref<eng::GameObject> levelSelection;
  eng::Ref<eng::GameObject> GameSounds;
  eng::Ref<eng::GameObject> MainMenu;
  std::vector<eng::Ref<eng::GameObject>> Vehicles;
  int vehicleIndex = 0;  // the vehicle on show; the shops dress this one
  eng::Ref<eng::GameObject> SelectBtn;
  eng::Ref<eng::GameObject> VehicleLockIcon;
  eng::Ref<eng::GameObject> VehicleAssets;
  eng::Ref<eng::GameObject> VehicleColors;
  eng::Ref<eng::GameObject> VehicleWheels;
  eng::Ref<eng::GameObject> ColorButton;
  eng::Ref<eng::GameObject> StickerButton;
  eng::Ref<eng::GameObject> WheelButton;
  eng::Ref<eng::GameObject> AreYouSureDialog;
  eng::Ref<eng::GameObject> NotEnoughCoinsDialog;
  eng::Ref<eng::GameObject> NextVehicleBtn;
  eng::Ref<eng::GameObject> PrevVehicleBtn;
  // The showroom camera's object. Its glide component (type "CameraMovement") and its drag-rotate
  // component are reached on it; the glide's target is set by name, so the showroom works with or
  // without that component in the build.
  eng::Ref<eng::GameObject> cam;

  void OnEnable() override;
  void Update() override;

  void NextVehicle();
  void PrevVehicle();
  void SelectBtnClick();
  void PurchaseHandler(int num);
  void YesClick();
  void NoClick();
  void OkClick();
  void PlayClick();
  void Close();
  void SelectBusNum(int busNum);
  void SelectBus();
  void ResetBus(int num);
  void WheelsButtonPressed();
  void ColorButtonPressed();
  void StickersButtonPressed();

  static void reflect(eng::Registry& r);

 private:
  int totalCoins = 0;

  void ResetBuss();
  void ShowBalance();
  eng::GameObject& VehicleAt(int num) const;
  VehicleLockController& LockOf(int num) const;
  void ShowWheelCamera(bool show);
  void AfterVehicleChange();
  void Click();
};
