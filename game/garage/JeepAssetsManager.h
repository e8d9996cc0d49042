#pragma once
// The accessory shop: accessory toggles bought per vehicle with coins, the chosen one saved per
// vehicle under "<vehicle>AssetNum" and shown on the showroom vehicle by its JeepAssetsImplementation.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class BusSelection;

class JeepAssetsManager : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> DiaLog;
  eng::Ref<eng::GameObject> NoCoins;
  std::vector<eng::Ref<eng::GameObject>> JeepAssetsBtn;
  int AssetNum = 0;
  int SelectedAsset = 0;

 private:
  int totalCoins = 0;

 public:
  eng::Ref<BusSelection> selectedVehicle;
  int SelectedJeep = 0;
  eng::Ref<eng::Text> DescText;

  void Start() override;
  void Update() override;

  /// Chooses or buys accessory `num` (the name is the shop's button binding; it changes the accessory).
  void ChangeVehicle(int num);
  void YesClicked();
  void NoClicked();
  void PurchaseHandler(int num);
  void AssetsCheck();
  void ToggleOnOFF(int n);

  static void reflect(eng::Registry& r);

 private:
  void AssetShow(int n);
  void AssetAssignment(int Cnum);
  BusSelection& Showroom() const;
};
