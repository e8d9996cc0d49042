/*
 * Redraws the accessory row from saved data every frame and changes that data when a toggle is
 * pressed. Update reads the vehicle on show and its saved accessory, then AssetsCheck refreshes
 * the locks, the visible part and the toggles. ChangeVehicle saves an unlocked accessory at once;
 * for a locked one it keeps the number in SelectedAsset and asks, and YesClicked saves it after
 * payment. The click handlers leave the drawing to the next Update.
 */
#include "game/garage/JeepAssetsManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Toggle.h"
#include "game/garage/BusSelection.h"
#include "game/garage/JeepAssetsImplementation.h"
#include "game/garage/ShopButtons.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"

namespace {
constexpr const char* kShop = "JeepAssetsManager";
}

BusSelection& JeepAssetsManager::Showroom() const {
  if (!selectedVehicle) throw std::logic_error("JeepAssetsManager: selectedVehicle is not set");
  return *selectedVehicle;
}

void JeepAssetsManager::Start() { totalCoins = eng::PlayerPrefs::GetInt(keys::TotalCoins); }

void JeepAssetsManager::Update() {
  const int vehicle = Showroom().vehicleIndex;
  // Reloaded every frame, so AssetNum follows both a change of vehicle and a new choice. A value
  // put into the field from outside lasts only until the next Update.
  AssetNum = eng::PlayerPrefs::GetInt(keys::AssetNum(vehicle));
  SelectedJeep = vehicle;
  AssetsCheck();
}

void JeepAssetsManager::AssetsCheck() {
  // Records are looked up by AccessoryPrefix and button position, so each lock's own prefix and id
  // must match them for its purchase to be found here.
  shop::LockCheck(JeepAssetsBtn, SelectedJeep, keys::AccessoryPrefix, kShop);
  AssetShow(AssetNum);
  ToggleOnOFF(AssetNum);
}

void JeepAssetsManager::AssetShow(int n) {
  BusSelection& showroom = Showroom();
  const int v = showroom.vehicleIndex;
  if (v < 0 || size_t(v) >= showroom.Vehicles.size() || !showroom.Vehicles[size_t(v)])
    throw std::out_of_range("JeepAssetsManager: no vehicle " + std::to_string(v));
  // The part is switched on the showroom's vehicle object itself, so each vehicle offered there
  // needs a JeepAssetsImplementation; one without it throws below.
  auto* parts = showroom.Vehicles[size_t(v)]->GetComponent<JeepAssetsImplementation>();
  if (!parts) throw std::logic_error("JeepAssetsManager: vehicle " + std::to_string(v) + " has no JeepAssetsImplementation");
  parts->AssetShow(n);
}

void JeepAssetsManager::ToggleOnOFF(int n) {
  // Without notifying: the toggles' own handlers choose an accessory, a redraw must not.
  for (size_t i = 0; i < JeepAssetsBtn.size(); ++i)
    if (JeepAssetsBtn[i])
      if (auto* t = JeepAssetsBtn[i]->GetComponent<eng::Toggle>()) t->SetIsOnWithoutNotify(int(i) == n);
}

void JeepAssetsManager::ChangeVehicle(int num) {
  // Kept for YesClicked, which runs later and is not told which accessory was asked about.
  SelectedAsset = num;
  if (shop::LockOf(JeepAssetsBtn, num, kShop).islocked) {
    PurchaseHandler(num);
    return;
  }
  eng::PlayerPrefs::SetInt(keys::AssetNum(Showroom().vehicleIndex), num);
  AssetAssignment(num);
}

void JeepAssetsManager::PurchaseHandler(int num) {
  totalCoins = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  const int price = shop::LockOf(JeepAssetsBtn, num, kShop).price;
  // Only a balance below the price is turned away; the exact amount is enough. Nothing is charged
  // here, since the coins go when YesClicked calls Purchase.
  if (totalCoins < price) {
    shop::Show(NoCoins, true);
    return;
  }
  SetLabel(DescText, shop::Question(price));
  shop::Show(DiaLog, true);
}

void JeepAssetsManager::YesClicked() {
  VehicleLockController& lock = shop::LockOf(JeepAssetsBtn, SelectedAsset, kShop);
  // Charges for the vehicle in the lock's jeepNumer, which the last Update set to the one on show.
  lock.Purchase();
  // The accessory is saved as chosen only once it is paid for: after a purchase the store refused
  // the vehicle keeps the one it wore.
  if (!lock.islocked) {
    eng::PlayerPrefs::SetInt(keys::AssetNum(Showroom().vehicleIndex), SelectedAsset);
    AssetAssignment(SelectedAsset);
  }
  shop::Show(DiaLog, false);
}

// Clears every toggle, the declined one included. The saved choice is untouched, so the next
// Update turns its toggle on again.
void JeepAssetsManager::NoClicked() {
  for (auto& b : JeepAssetsBtn)
    if (b)
      if (auto* t = b->GetComponent<eng::Toggle>()) t->SetIsOnWithoutNotify(false);
  shop::Show(DiaLog, false);
}

void JeepAssetsManager::AssetAssignment(int Cnum) {
  eng::Log::Info("What is CNUM" + std::to_string(Cnum));
  // Writes only numbers 0 to 3; for others the saved choice stays as the caller left it.
  if (Cnum >= 0 && Cnum <= 3) eng::PlayerPrefs::SetInt(keys::AssetNum(Showroom().vehicleIndex), Cnum);
}

void JeepAssetsManager::reflect(eng::Registry& r) {
  using Self = JeepAssetsManager;
  // AssetShow, AssetAssignment and totalCoins are private; they can be listed here because reflect
  // is a member of the class.
  r.Component<Self>("JeepAssetsManager")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(DiaLog, NoCoins, JeepAssetsBtn, AssetNum, SelectedAsset, totalCoins, selectedVehicle, SelectedJeep,
                   DescText)
      TRUCK_METHODS(ChangeVehicle, YesClicked, NoClicked, PurchaseHandler, AssetsCheck, ToggleOnOFF, AssetShow,
                    AssetAssignment);
}
TRUCK_REFLECT(JeepAssetsManager);
