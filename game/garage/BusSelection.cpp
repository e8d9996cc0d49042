/*
 * Runs the showroom around vehicleIndex, which decides the visible vehicle, the lock display and
 * the camera targets. OnEnable loads it from the stored selection, the arrows change it, and
 * SelectBtnClick stores it once the vehicle is unlocked. ResetBuss brings the scene in line with
 * the index and runs on each Update, so a changed lock or balance shows without a notification. A
 * locked vehicle leads through PurchaseHandler to one of two dialogs, and YesClick buys. The shop
 * panels are reached by messages and by fields set through the registry.
 */
#include "game/garage/BusSelection.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/camera/DragMouseOrbit.h"
#include "game/driving/VehicleWheelsController.h"
#include "game/garage/VehicleLockController.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"

namespace {

constexpr const char* kUnlockedCaption = "下一个";

void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// Gives null for an unset reference or a missing child, so callers can skip absent parts. With two
// children, index 1 is found and index 2 gives null.
eng::GameObject* Child(const eng::Ref<eng::GameObject>& o, int index) {
  if (!o || o->transform().childCount() <= index) return nullptr;
  return &o->transform().GetChild(index)->gameObject();
}

// Resolves every reference to one object: the target of a field set by name.
struct OneObject : eng::RefResolver {
  eng::GameObject* object;
  explicit OneObject(eng::GameObject* o) : object(o) {}
  // The JSON value is ignored, so ResetBuss can pass any text along with the real target.
  eng::GameObject* ResolveObject(const eng::json&, std::string&) override { return object; }
};

// Sets a field of the first component of the named type on `holder`, when the type is in the
// build and on the object: the shops and the glide camera are reached by name.
void SetNamedField(eng::GameObject* holder, const char* type, const char* field, const eng::json& value,
                   eng::GameObject* refTarget = nullptr) {
  // A missing holder, type or component ends the call without a log entry; a missing field or a
  // refused value is logged.
  if (!holder) return;
  const eng::TypeInfo* info = eng::Registry::Get().Find(type);
  if (!info) return;
  eng::Component* c = holder->GetComponent(*info);
  if (!c) return;
  const eng::FieldInfo* f = info->Field(field);
  std::string error;
  OneObject refs(refTarget);
  if (!f || !f->set(c, value, refs, error)) eng::Log::Error(std::string("BusSelection: ") + type + "." + field + ": " + error);
}

}  // namespace

// With an empty list every index throws, so the panel needs at least one vehicle: OnEnable and
// Update both come through here.
eng::GameObject& BusSelection::VehicleAt(int num) const {
  if (num < 0 || size_t(num) >= Vehicles.size())
    throw std::out_of_range("BusSelection: no vehicle " + std::to_string(num) + " of " +
                            std::to_string(Vehicles.size()));
  return *Vehicles[size_t(num)];
}

// Each vehicle that can be shown must carry the lock component, because ResetBus asks for it on
// every refresh.
VehicleLockController& BusSelection::LockOf(int num) const {
  auto* lock = VehicleAt(num).GetComponent<VehicleLockController>();
  if (!lock) throw std::logic_error("BusSelection: vehicle " + std::to_string(num) + " has no VehicleLockController");
  return *lock;
}

void BusSelection::Click() {
  if (GameSounds) GameSounds->SendMessage("ButtonClick");
}

// Refreshes the member as well as the label; PurchaseHandler compares prices with this copy.
void BusSelection::ShowBalance() {
  totalCoins = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  SetLabel(TotalCoins, std::to_string(totalCoins));
}

void BusSelection::OnEnable() {
  Show(levelSelection, false);
  eng::PlayerPrefs::SetInt(keys::SelectedEnv, 0);
  Show(LoadingSpin, false);
  ShowBalance();
  vehicleIndex = eng::PlayerPrefs::GetInt(keys::SelectedVehicle);
  // Needs the vehicleIndex loaded just above, since it decides which vehicle is activated.
  ResetBuss();
  Show(VehicleAssets, false);
  Show(VehicleColors, false);
}

void BusSelection::Update() { ResetBuss(); }

void BusSelection::ResetBuss() {
  ShowBalance();
  // Fetched before the loop so that a bad index throws while the vehicles are still as they were.
  eng::GameObject& shown = VehicleAt(vehicleIndex);
  for (size_t i = 0; i < Vehicles.size(); ++i)
    if (Vehicles[i]) Vehicles[i]->SetActive(int(i) == vehicleIndex);
  if (cam) {
    // The glide follows the vehicle's first child, the orbit the vehicle itself. A vehicle without
    // children leaves the glide's target as it was.
    if (shown.transform().childCount() > 0)
      SetNamedField(cam.get(), "CameraMovement", "target", "target",
                    &shown.transform().GetChild(0)->gameObject());
    if (auto* orbit = cam->GetComponent<eng::DragMouseOrbit>()) orbit->target = &shown.transform();
  }
  ResetBus(vehicleIndex);
}

void BusSelection::ResetBus(int num) {
  VehicleLockController& lock = LockOf(num);
  eng::GameObject* caption = Child(SelectBtn, 1);
  eng::Text* label = caption ? caption->GetComponent<eng::Text>() : nullptr;
  // Child 0 of the select button belongs to the locked state, child 2 to the unlocked one; child 1
  // is the caption, which holds the price while locked.
  if (eng::GameObject* c0 = Child(SelectBtn, 0)) c0->SetActive(lock.islocked);
  if (eng::GameObject* c2 = Child(SelectBtn, 2)) c2->SetActive(!lock.islocked);
  if (label) label->text = lock.islocked ? std::to_string(lock.price) : kUnlockedCaption;
  Show(VehicleLockIcon, lock.islocked);
  Show(ColorButton, !lock.islocked);
  Show(StickerButton, !lock.islocked);
  Show(WheelButton, !lock.islocked);
}

void BusSelection::ShowWheelCamera(bool show) {
  auto* wheels = VehicleAt(vehicleIndex).GetComponent<VehicleWheelsController>();
  if (wheels) Show(wheels->wheelCamera, show);
}

void BusSelection::AfterVehicleChange() {
  // Hands the wheel shop the stored wheel number of the new vehicle before the messages below ask
  // it to act.
  SetNamedField(VehicleWheels.get(), "WheelSelectionManager", "SelectedIndex",
                eng::PlayerPrefs::GetInt(keys::WheelNum(vehicleIndex)));
  if (VehicleWheels) {
    VehicleWheels->SendMessage("SetActiveWheelRenderer", eng::Value(true));
    VehicleWheels->SendMessage("DisplayWheels");
  }
  ShowWheelCamera(false);
}

void BusSelection::NextVehicle() {
  Show(cam, true);
  Show(VehicleAssets, false);
  Show(VehicleColors, false);
  Show(VehicleWheels, false);
  Show(PrevVehicleBtn, true);
  const int last = int(Vehicles.size()) - 1;
  // With five vehicles last is 4: from 3 the index moves to 4 and the arrow is hidden. At 4 the
  // index stays, so it cannot run past the list.
  if (vehicleIndex < last) {
    ++vehicleIndex;
    ResetBuss();
  }
  if (vehicleIndex == last) Show(NextVehicleBtn, false);
  AfterVehicleChange();
}

void BusSelection::PrevVehicle() {
  Show(cam, true);
  Show(VehicleAssets, false);
  Show(VehicleColors, false);
  Show(VehicleWheels, false);
  Show(NextVehicleBtn, true);
  // Mirrors NextVehicle at the lower end: from 1 the index moves to 0 and the arrow is hidden.
  if (vehicleIndex > 0) {
    --vehicleIndex;
    ResetBuss();
  }
  if (vehicleIndex == 0) Show(PrevVehicleBtn, false);
  AfterVehicleChange();
}

void BusSelection::SelectBtnClick() {
  ShowWheelCamera(false);
  Show(cam, true);
  // A locked vehicle returns here, before the selection is stored and the panel is left.
  if (LockOf(vehicleIndex).islocked) {
    PurchaseHandler(vehicleIndex);
    return;
  }
  eng::PlayerPrefs::SetInt(keys::SelectedVehicle, vehicleIndex);
  PlayClick();
}

void BusSelection::PurchaseHandler(int num) {
  // A balance equal to the price is enough: 500 coins against a price of 500 opens the
  // confirmation, against 501 the other dialog. No coins are taken at this point.
  if (totalCoins < LockOf(num).price) Show(NotEnoughCoinsDialog, true);
  else Show(AreYouSureDialog, true);
}

void BusSelection::YesClick() {
  // Comes first, so that ShowBalance and ResetBus read the coins and the lock state as the
  // purchase leaves them.
  LockOf(vehicleIndex).Purchase();
  Show(AreYouSureDialog, false);
  ShowBalance();
  ResetBus(vehicleIndex);
}

void BusSelection::NoClick() { Show(AreYouSureDialog, false); }

void BusSelection::OkClick() { Show(NotEnoughCoinsDialog, false); }

void BusSelection::PlayClick() {
  Click();
  Show(BlackOut, true);
  // The flag comes from Test::OpenShowroom, which stores 1 for free drive and 0 for the task path.
  if (eng::PlayerPrefs::GetInt(keys::FreeMode) != 0) Show(LoadingSpin, true);
  else Show(levelSelection, true);
  gameObject().SetActive(false);
}

void BusSelection::Close() {
  ShowWheelCamera(false);
  Show(cam, true);
  Click();
  Show(BlackOut, true);
  Show(MainMenu, true);
  gameObject().SetActive(false);
}

// Writes the stored selection only; vehicleIndex takes it over at the next OnEnable.
void BusSelection::SelectBusNum(int busNum) { eng::PlayerPrefs::SetInt(keys::SelectedVehicle, busNum); }

void BusSelection::SelectBus() {
  Click();
  ResetBuss();
}

void BusSelection::WheelsButtonPressed() {
  Show(VehicleAssets, false);
  Show(VehicleColors, false);
  Show(VehicleWheels, true);
  if (VehicleWheels) {
    VehicleWheels->SendMessage("WheelCheck");
    VehicleWheels->SendMessage("DisplayWheels");
  }
  // Swaps the showroom camera for the one on the vehicle; the arrows, the other two shops,
  // SelectBtnClick and Close swap back.
  ShowWheelCamera(true);
  Show(cam, false);
}

// Each of the three shop buttons turns its own panel on and the other two off, so one shop is open
// at a time.
void BusSelection::ColorButtonPressed() {
  Show(VehicleAssets, false);
  Show(VehicleColors, true);
  Show(VehicleWheels, false);
  if (VehicleColors) VehicleColors->SendMessage("ColorChecking");
  ShowWheelCamera(false);
  Show(cam, true);
}

void BusSelection::StickersButtonPressed() {
  Show(VehicleAssets, true);
  Show(VehicleColors, false);
  Show(VehicleWheels, false);
  if (VehicleAssets) VehicleAssets->SendMessage("AssetsCheck");
  ShowWheelCamera(false);
  Show(cam, true);
}

void BusSelection::reflect(eng::Registry& r) {
  using Self = BusSelection;
  // Being a member, this function can also register the private totalCoins and ResetBuss.
  r.Component<Self>("BusSelection")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(BlackOut, TotalCoins, LoadingSpin, totalCoins, levelSelection, GameSounds, MainMenu, Vehicles,
                   vehicleIndex, SelectBtn, VehicleLockIcon, VehicleAssets, VehicleColors, VehicleWheels, ColorButton,
                   StickerButton, WheelButton, AreYouSureDialog, NotEnoughCoinsDialog, NextVehicleBtn,
                   PrevVehicleBtn, cam)
      TRUCK_METHODS(NextVehicle, PrevVehicle, SelectBtnClick, PurchaseHandler, YesClick, NoClick, OkClick, PlayClick,
                    Close, SelectBusNum, SelectBus, ResetBus, WheelsButtonPressed, ColorButtonPressed,
                    StickersButtonPressed, ResetBuss);
}
TRUCK_REFLECT(BusSelection);
