/*
 * Swaps the four wheels of the driven vehicle for tyres from one template in Wheels. Start does it
 * all through DisplayWheels, which looks up the set number and has AddTyre dress each wheel in
 * turn.
 */
#include "game/garage/GPVehiclesWheelSelection.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/garage/WheelDressing.h"
#include "game/state/Keys.h"

void GPVehiclesWheelSelection::Start() { DisplayWheels(); }

eng::GameObject* GPVehiclesWheelSelection::AddTyre(int wheelIndex, eng::GameObject* obj) {
  if (!obj) throw std::logic_error("GPVehiclesWheelSelection: a wheel object is not set");
  return &dressing::Tyre(*obj, Wheels, wheelIndex, "GPVehiclesWheelSelection");
}

void GPVehiclesWheelSelection::DisplayWheels() {
  // The inner lookup gives the vehicle, whose number forms the key of the outer one: with vehicle
  // 2 selected, the set saved for vehicle 2 is used.
  const int w = eng::PlayerPrefs::GetInt(keys::WheelNum(eng::PlayerPrefs::GetInt(keys::SelectedVehicle)));
  // The old meshes are hidden while the fields still hold the wheel objects. After the AddTyre
  // calls the same fields hold the tyres, which must stay visible.
  dressing::SetOwnMeshes(Wheel_FL, false);
  dressing::SetOwnMeshes(Wheel_RL, false);
  dressing::SetOwnMeshes(Wheel_RR, false);
  dressing::SetOwnMeshes(Wheel_FR, false);
  Wheel_FL = AddTyre(w, Wheel_FL.get());
  Wheel_FR = AddTyre(w, Wheel_FR.get());
  Wheel_RL = AddTyre(w, Wheel_RL.get());
  Wheel_RR = AddTyre(w, Wheel_RR.get());
  // Right-hand tyres face the other way: the templates are made for the left side.
  Wheel_FR->transform().SetLocalEulerAngles(eng::Vec3(0, 180, 0));
  Wheel_RR->transform().SetLocalEulerAngles(eng::Vec3(0, 180, 0));
}

void GPVehiclesWheelSelection::reflect(eng::Registry& r) {
  using Self = GPVehiclesWheelSelection;
  // AddTyre takes two arguments and stays off the name-addressed methods.
  r.Component<Self>("GPVehiclesWheelSelection")
      .Base<eng::Behaviour>() TRUCK_FIELDS(Wheel_FL, Wheel_FR, Wheel_RR, Wheel_RL, Wheels) TRUCK_METHODS(DisplayWheels);
}
TRUCK_REFLECT(GPVehiclesWheelSelection);
