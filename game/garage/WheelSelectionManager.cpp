/*
 * Turns wheel shop presses into fitted and saved wheel sets. A press puts its index in
 * SelectedIndex; an unlocked set is saved and fitted straight away, while a locked one goes
 * through PurchaseHandler, which opens a dialog and returns. The yes button later buys whatever
 * SelectedIndex holds, so that field carries the choice across the two clicks. DisplayWheels does
 * the fitting: it drops the old copies, adds four new ones and hides the wheels' own meshes, in
 * that order.
 */
#include "game/garage/WheelSelectionManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/driving/VehicleWheelsController.h"
#include "game/garage/BusSelection.h"
#include "game/garage/ShopButtons.h"
#include "game/garage/WheelDressing.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"

namespace {
constexpr const char* kShop = "WheelSelectionManager";

// Throws for a bad index, an empty slot or a vehicle without the component, so callers can use the
// reference without a test.
VehicleWheelsController& WheelsOf(const BusSelection& showroom, int vehicle) {
  if (vehicle < 0 || size_t(vehicle) >= showroom.Vehicles.size() || !showroom.Vehicles[size_t(vehicle)])
    throw std::out_of_range("WheelSelectionManager: no vehicle " + std::to_string(vehicle));
  auto* w = showroom.Vehicles[size_t(vehicle)]->GetComponent<VehicleWheelsController>();
  if (!w) throw std::logic_error("WheelSelectionManager: vehicle " + std::to_string(vehicle) + " has no VehicleWheelsController");
  return *w;
}

eng::GameObject* Need(const eng::Ref<eng::GameObject>& wheel, const char* name, int vehicle) {
  if (!wheel) throw std::logic_error("WheelSelectionManager: vehicle " + std::to_string(vehicle) + " has no " + name);
  return wheel.get();
}
}  // namespace

BusSelection& WheelSelectionManager::Showroom() const {
  if (!selectedVehicle) throw std::logic_error("WheelSelectionManager: selectedVehicle is not set");
  return *selectedVehicle;
}

void WheelSelectionManager::Start() {
  SelectedIndex = eng::PlayerPrefs::GetInt(keys::WheelNum(Showroom().vehicleIndex));
  DisplayWheels();
}

eng::GameObject* WheelSelectionManager::AddTyre(int wheelIndex, eng::GameObject* obj) {
  return &dressing::Tyre(*obj, Wheels, wheelIndex, kShop);
}

void WheelSelectionManager::RemoveTyres() {
  for (auto& tyre : InstantiatedWheels)
    if (tyre) {
      // Off the wheel now, gone at the end of the frame: the wheel's own meshes are told apart
      // from the copies by parentage, and a dying copy must not count as either.
      tyre->SetActive(false);
      // Destruction waits for the end of the frame, so without this the old copy would still be
      // found under the wheel when DisplayWheels searches it for meshes.
      tyre->transform().SetParent(nullptr);
      eng::Destroy(tyre.get());
    }
  // The slots are emptied but kept. SetActiveWheelRenderer passes them on as nulls, which the
  // fitted check skips.
  for (auto& tyre : InstantiatedWheels) tyre = nullptr;
}

void WheelSelectionManager::DisplayWheels() {
  RemoveTyres();
  VehicleIndex = Showroom().vehicleIndex;
  VehicleWheelsController& w = WheelsOf(Showroom(), VehicleIndex);
  // The list is public and reflected, so its length may differ; slots 0 to 3 must exist before the
  // writes below.
  InstantiatedWheels.resize(4);
  InstantiatedWheels[0] = AddTyre(SelectedIndex, Need(w.Wheel_FL, "Wheel_FL", VehicleIndex));
  InstantiatedWheels[1] = AddTyre(SelectedIndex, Need(w.Wheel_FR, "Wheel_FR", VehicleIndex));
  InstantiatedWheels[2] = AddTyre(SelectedIndex, Need(w.Wheel_RL, "Wheel_RL", VehicleIndex));
  InstantiatedWheels[3] = AddTyre(SelectedIndex, Need(w.Wheel_RR, "Wheel_RR", VehicleIndex));
  // Has to follow the four assignments: the new copies sit under the wheels, and only those listed
  // in InstantiatedWheels are spared from hiding.
  SetActiveWheelRenderer(false);
  // A missing set, vehicle or wheel throws above, before this write is reached.
  eng::PlayerPrefs::SetInt(keys::WheelNum(Showroom().vehicleIndex), SelectedIndex);
}

void WheelSelectionManager::SetActiveWheelRenderer(bool flag) {
  // Goes by VehicleIndex, the vehicle dressed last, and not by the showroom's current one, because
  // the fitted copies belong to that vehicle.
  VehicleWheelsController& w = WheelsOf(Showroom(), VehicleIndex);
  std::vector<eng::GameObject*> fitted;
  for (auto& tyre : InstantiatedWheels) fitted.push_back(tyre.get());
  dressing::SetOwnMeshes(w.Wheel_FL, flag, fitted);
  dressing::SetOwnMeshes(w.Wheel_RL, flag, fitted);
  dressing::SetOwnMeshes(w.Wheel_RR, flag, fitted);
  dressing::SetOwnMeshes(w.Wheel_FR, flag, fitted);
}

void WheelSelectionManager::WheelCheck() {
  const int vehicle = Showroom().vehicleIndex;
  shop::LockCheck(WheelButtons, vehicle, keys::WheelPrefix, kShop);
  // Drops an index left by a press that was not bought and returns to the saved set, so the mark
  // shows what the vehicle wears.
  SelectedIndex = eng::PlayerPrefs::GetInt(keys::WheelNum(vehicle));
  ToggleOnOFF(SelectedIndex);
}

void WheelSelectionManager::ToggleOnOFF(int n) {
  for (size_t i = 0; i < WheelButtons.size(); ++i) {
    eng::GameObject* button = WheelButtons[i].get();
    // The mark is the button's third child, so a button with fewer than three children is passed
    // over. With n = 1 the mark shows on button 1 and is hidden on the others.
    if (button && button->transform().childCount() > 2)
      button->transform().GetChild(2)->gameObject().SetActive(int(i) == n);
  }
}

void WheelSelectionManager::WheelSelectionButtonPressed(int i) {
  // Stored before the lock test because YesButtonClicked reads it to know which set to buy.
  SelectedIndex = i;
  if (shop::LockOf(WheelButtons, i, kShop).islocked) {
    PurchaseHandler(i);
    return;
  }
  eng::PlayerPrefs::SetInt(keys::WheelNum(Showroom().vehicleIndex), i);
  ToggleOnOFF(i);
  DisplayWheels();
}

void WheelSelectionManager::PurchaseHandler(int num) {
  TotalCoins = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  const int price = shop::LockOf(WheelButtons, num, kShop).price;
  // A balance equal to the price is enough: 500 coins for a price of 500 opens the question, 499
  // opens the no-coins dialog. Purchase itself relies on this test.
  if (TotalCoins < price) {
    shop::Show(NoCoinsDialog, true);
    return;
  }
  SetLabel(DescText, shop::Question(price));
  shop::Show(PurcahseDialog, true);
}

void WheelSelectionManager::YesButtonClicked() {
  eng::Log::Info("SelectedIndex" + std::to_string(SelectedIndex));
  shop::Show(PurcahseDialog, false);
  VehicleLockController& lock = shop::LockOf(WheelButtons, SelectedIndex, kShop);
  lock.Purchase();
  // The set is saved as chosen only once it is paid for: a purchase the store refused leaves the
  // vehicle in the set it wore.
  if (lock.islocked) return;
  eng::PlayerPrefs::SetInt(keys::WheelNum(Showroom().vehicleIndex), SelectedIndex);
  ToggleOnOFF(SelectedIndex);
  WheelCheck();
  DisplayWheels();
}

void WheelSelectionManager::NoButtonClicked() { shop::Show(PurcahseDialog, false); }

void WheelSelectionManager::reflect(eng::Registry& r) {
  using Self = WheelSelectionManager;
  // AddTyre takes two arguments and stays off the name-addressed methods.
  r.Component<Self>("WheelSelectionManager")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(WheelButtons, Wheels, selectedVehicle, InstantiatedWheels, TotalCoins, PurcahseDialog,
                   NoCoinsDialog, DescText, SelectedIndex, VehicleIndex)
      TRUCK_METHODS(WheelSelectionButtonPressed, YesButtonClicked, NoButtonClicked, PurchaseHandler, WheelCheck,
                    DisplayWheels, SetActiveWheelRenderer, RemoveTyres, ToggleOnOFF);
}
TRUCK_REFLECT(WheelSelectionManager);
