#pragma once
// The wheel shop: wheel sets bought per vehicle with coins, the chosen one saved per vehicle under
// "<vehicle>WheelNum" and fitted on the showroom vehicle as tyre copies under its four wheels.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class BusSelection;

class WheelSelectionManager : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> WheelButtons;
  std::vector<eng::Ref<eng::GameObject>> Wheels;
  eng::Ref<BusSelection> selectedVehicle;
  // front left, front right, rear left, rear right
  std::vector<eng::Ref<eng::GameObject>> InstantiatedWheels = std::vector<eng::Ref<eng::GameObject>>(4);

 private:
  int TotalCoins = 0;

 public:
  eng::Ref<eng::GameObject> PurcahseDialog;
  eng::Ref<eng::GameObject> NoCoinsDialog;
  eng::Ref<eng::Text> DescText;
  int SelectedIndex = 0;
  int VehicleIndex = 0;  // the vehicle dressed last; changes only inside DisplayWheels

  void Start() override;

  void WheelSelectionButtonPressed(int i);
  void YesButtonClicked();
  void NoButtonClicked();
  void PurchaseHandler(int num);
  void WheelCheck();
  void DisplayWheels();
  void SetActiveWheelRenderer(bool flag);
  eng::GameObject* AddTyre(int wheelIndex, eng::GameObject* obj);
  void RemoveTyres();
  void ToggleOnOFF(int n);

  static void reflect(eng::Registry& r);

 private:
  BusSelection& Showroom() const;
};
