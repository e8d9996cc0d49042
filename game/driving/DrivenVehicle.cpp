#include "game/driving/DrivenVehicle.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/driving/TruckControlSwich.h"
#include "game/driving/VehicleCamera.h"
#include "game/driving/VehicleCameraConfig.h"

namespace {
eng::Ref<DrivenVehicle> g_inScene;

void Retag(eng::GameObject& o, const char* from, const char* to) {
  if (o.tag == from) o.tag = to;
  for (eng::Transform* c : o.transform().children()) Retag(c->gameObject(), from, to);
}

eng::VehicleController* FirstShown(eng::GameObject* vehicles) {
  if (!vehicles) return nullptr;
  for (eng::Transform* child : vehicles->transform().children())
    if (child->gameObject().activeInHierarchy())
      if (auto* car = child->gameObject().GetComponent<eng::VehicleController>()) return car;
  return nullptr;
}
}  // namespace

void DrivenVehicle::OnEnable() { g_inScene = this; }

void DrivenVehicle::OnDisable() {
  if (g_inScene.get() == this) g_inScene.reset();
}

DrivenVehicle* DrivenVehicle::InScene() { return g_inScene.get(); }

void DrivenVehicle::SetInPlay(eng::GameObject& vehicle, bool inPlay) {
  if (auto* car = vehicle.GetComponent<eng::VehicleController>()) car->canControl = inPlay;
  // The root carries "Player" (trigger volumes asking for the player), the body "Car Collider"
  // (the targets).
  if (inPlay) {
    if (vehicle.tag == kParkedTag) vehicle.tag = "Player";
    Retag(vehicle, kParkedColliderTag, "Car Collider");
  } else {
    if (vehicle.tag == "Player") vehicle.tag = kParkedTag;
    Retag(vehicle, "Car Collider", kParkedColliderTag);
  }
}

void DrivenVehicle::Park() {
  eng::GameObject* old = Vehicle.get();
  if (!old) return;
  if (auto* car = old->GetComponent<eng::VehicleController>()) {
    steeringWheelMode_ = car->steeringWheelMode;
    haveSteeringMode_ = true;
  }
  // A held race button must not carry over into the next vehicle or come back on re-entry.
  if (auto* gear = old->GetComponent<VehicleCameraConfig>()) gear->RaceDidUnPressed();
  SetInPlay(*old, false);
  Vehicle = nullptr;
}

void DrivenVehicle::DriveVehicle(eng::GameObject* vehicle) {
  if (vehicle != Vehicle.get()) Park();
  if (!vehicle) return;
  // The steering switch on the HUD acts on the vehicle the camera follows, also while the driver
  // walks: its mode now is the one the HUD shows.
  if (VehicleCamera* chase = Camera ? Camera->GetComponent<VehicleCamera>() : nullptr; chase && chase->playerCar)
    if (auto* followed = chase->playerCar->gameObject().GetComponent<eng::VehicleController>()) {
      steeringWheelMode_ = followed->steeringWheelMode;
      haveSteeringMode_ = true;
    }
  SetInPlay(*vehicle, true);
  Vehicle = vehicle;
  if (auto* car = vehicle->GetComponent<eng::VehicleController>(); car && haveSteeringMode_) {
    // The HUD shows one steering mode for whichever vehicle is driven; the vehicle's own switch
    // is flipped until it agrees, so its button icon agrees too.
    auto* sw = vehicle->GetComponent<TruckControlSwich>();
    for (int i = 0; i < 2 && sw && car->steeringWheelMode != steeringWheelMode_; ++i) sw->changeController();
    car->steeringWheelMode = steeringWheelMode_;
  }
  if (!Camera) return;
  if (auto* chase = Camera->GetComponent<VehicleCamera>())
    if (auto* config = vehicle->GetComponent<VehicleCameraConfig>()) {
      chase->distance = config->distance;
      chase->height = config->height;
    }
  Camera->SendMessage("SelectedCamera", eng::Value(eng::Ref<eng::Component>(&vehicle->transform())));
}

void DrivenVehicle::DriverOnFoot(eng::GameObject* walker) {
  Park();
  Walker = walker;
}

eng::VehicleController* DrivenVehicle::InPlay(eng::GameObject* vehicles) {
  if (DrivenVehicle* d = InScene()) {
    eng::GameObject* v = d->Vehicle.get();
    return v && v->activeInHierarchy() ? v->GetComponent<eng::VehicleController>() : nullptr;
  }
  return FirstShown(vehicles);
}

eng::Transform* DrivenVehicle::PointOfView(eng::GameObject* vehicles) {
  if (DrivenVehicle* d = InScene()) {
    if (eng::VehicleController* car = InPlay(vehicles)) return &car->transform();
    eng::GameObject* w = d->Walker.get();
    return w && w->activeInHierarchy() ? &w->transform() : nullptr;
  }
  eng::VehicleController* car = FirstShown(vehicles);
  return car ? &car->transform() : nullptr;
}

void DrivenVehicle::reflect(eng::Registry& r) {
  using Self = DrivenVehicle;
  r.Component<Self>("DrivenVehicle")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(Vehicle, Camera, Walker)
      TRUCK_METHODS(DriveVehicle, DriverOnFoot);
}
TRUCK_REFLECT(DrivenVehicle);
