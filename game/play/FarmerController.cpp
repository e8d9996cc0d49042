/*
 * Switches the player between walking and driving, with isDudeDriver as the state that decides
 * which. On foot, a repeating check keeps selectedVehicle and the select button in step with what
 * is in reach; VehicleSelection turns that offer into driving, and VehicleDisSelection undoes it.
 * Both change isDudeDriver first and call HandOver last, since HandOver reads the flag to choose
 * its message.
 */
#include "game/play/FarmerController.h"

#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

// Wipes the flags and figures of all three kinds at once, so leaving a vehicle needs no record of
// which kind it was.
void FarmerController::ClearKinds() {
  isTractorTralli = isTractor = isThresher = false;
  for (auto* o : {&HarvestIcon, &TractorIcon, &TractorTralliIcon, &TractorTralliMan, &HarvestMan, &TractorMan,
                  &TractorFuel, &ThresherFuel, &TractorTralliFuel})
    Show(*o, false);
}

void FarmerController::Start() {
  ClearKinds();
  if (GamePlayController) GamePlayController->SendMessage("initPlayerPosition", eng::Value(eng::Ref<eng::GameObject>(&gameObject())));
  HandOver();
  Show(SelectButton, false);
  Show(DisSelectButton, false);
  Show(DriveController, false);
  Show(JoyStick, true);
  Init();
}

void FarmerController::Init() {
  selectedVehicle = nullptr;
  Show(Maincamera, false);
  Show(Dude, true);
  // The first check comes after one second, so no vehicle is offered before then.
  InvokeRepeating("VehicleUpdate", 1, 1);
}

void FarmerController::VehicleUpdate() { CalculateDistance(); }

void FarmerController::CalculateDistance() {
  // While driving, selectedVehicle must stay the vehicle entered, because VehicleDisSelection
  // stops its fuel use and places the character beside it.
  if (isDudeDriver) return;
  const eng::Vec3 here = transform().GetPosition();
  for (const Object& v : vehicles) {
    if (!v) continue;
    // List order wins over nearness. With a reach of 10 and vehicles at 12, 8 and 5, the first
    // clears the offer, the second is taken and the third is not measured. A distance of exactly
    // 10 counts.
    if (glm::distance(v->transform().GetPosition(), here) <= minDistanceFromVehicle) {
      selectedVehicle = v;
      Show(SelectButton, true);
      return;
    }
    selectedVehicle = nullptr;
    Show(SelectButton, false);
  }
}

void FarmerController::VehicleSelection() {
  if (!selectedVehicle) {
    // The offer can lag the walk by a second; the character simply stays on foot.
    eng::Log::Info("No Vehicle Selected ........");
    return;
  }
  Show(DriveController, true);
  Show(SelectButton, false);
  Show(DisSelectButton, true);
  Show(JoyStick, false);
  // Finds the vehicle's place in the list by identity. If it is not there, i ends at the list's
  // size, which for three vehicles is 3 and lands in the default case.
  int i = 0;
  while (i < int(vehicles.size()) && vehicles[i].get() != selectedVehicle.get()) ++i;
  eng::Log::Info("vehicle at index " + std::to_string(i));
  if (GamePlayController) GamePlayController->SendMessage("SelectingVehicle", eng::Value(i));
  isDudeDriver = true;
  selectedVehicle->SendMessage("StartComsumption");
  // The kind follows from the position in the list alone, so reordering vehicles changes which
  // icon, figure and gauge appear.
  switch (i) {
    case 0:
      Show(TractorTralliIcon, true), Show(TractorTralliMan, true), Show(TractorTralliFuel, true);
      isTractorTralli = true;
      break;
    case 1:
      Show(HarvestIcon, true), Show(HarvestMan, true), Show(ThresherFuel, true);
      isThresher = true;
      break;
    case 2:
      Show(TractorIcon, true), Show(TractorMan, true), Show(TractorFuel, true);
      isTractor = true;
      break;
    default:
      break;
  }
  Show(Maincamera, true);
  Show(Dude, false);
  HandOver();
}

void FarmerController::VehicleDisSelection() {
  if (!selectedVehicle) return;  // only reachable while driving, which always has a vehicle
  selectedVehicle->SendMessage("StopComsumption");
  Show(Maincamera, false);
  Show(Dude, true);
  eng::Transform& car = selectedVehicle->transform();
  // The first child marks where the driver gets out; a vehicle without children uses its own
  // position.
  eng::Transform* exit = car.childCount() > 0 ? car.GetChild(0) : &car;
  if (Dude) Dude->transform().SetPosition(exit->GetPosition());
  eng::Log::Info(" selectedVehicle " + selectedVehicle->name + " getoutpos " + exit->gameObject().name);
  isDudeDriver = false;
  Show(DisSelectButton, false);
  Show(DriveController, false);
  Show(JoyStick, true);
  ClearKinds();
  HandOver();
}

// The wheel goes to the vehicle entered, or nowhere while walking: only that vehicle then takes
// the controls, is followed by the camera and counts for the targets.
void FarmerController::HandOver() {
  if (!GamePlayController) return;
  // The flag is needed as well as the vehicle: while walking, selectedVehicle may hold one that is
  // merely on offer.
  if (isDudeDriver && selectedVehicle)
    GamePlayController->SendMessage("DriveVehicle", eng::Value(selectedVehicle));
  else
    GamePlayController->SendMessage("DriverOnFoot", eng::Value(Dude ? Dude : eng::Ref<eng::GameObject>(&gameObject())));
}

void FarmerController::reflect(eng::Registry& r) {
  using Self = FarmerController;
  r.Component<Self>("FarmerController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(vehicles, HarvestIcon, TractorIcon, TractorTralliIcon, selectedVehicle, Maincamera, Dude,
                   minDistanceFromVehicle, SelectButton, DisSelectButton, GamePlayController, DriveController,
                   JoyStick, TractorTralliMan, HarvestMan, TractorMan, TractorFuel, ThresherFuel, TractorTralliFuel,
                   isTractorTralli, isTractor, isThresher, isDudeDriver)
      TRUCK_METHODS(Init, VehicleUpdate, CalculateDistance, VehicleSelection, VehicleDisSelection);
}
TRUCK_REFLECT(FarmerController);
