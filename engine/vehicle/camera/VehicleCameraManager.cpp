/*
 * Switches a camera between views of a target vehicle by deciding which component, or this one,
 * moves it. Every change of target or mode runs Leave, which restores the hidden body, then
 * changes the state, then runs Enter, which sets up the new view. In the cockpit and wheel views
 * LateUpdate copies the marker's pose to the camera; in the others it does nothing.
 */
#include "engine/vehicle/camera/VehicleCameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/camera/DragMouseOrbit.h"

namespace eng {

namespace {
// Depth-first search that tests an object before its children, so with several matches the first
// in hierarchy order wins. An unregistered type name gives null, just like a missing component.
Component* FindByTypeName(GameObject& root, const std::string& type) {
  const TypeInfo* info = Registry::Get().Find(type);
  if (!info) return nullptr;
  if (Component* c = root.GetComponent(*info)) return c;
  for (Transform* child : root.transform().children())
    if (Component* c = FindByTypeName(child->gameObject(), type)) return c;
  return nullptr;
}
}  // namespace

Transform* VehicleCameraManager::Marker(const std::string& type) const {
  Transform* t = target_.get();
  if (!t || type.empty()) return nullptr;
  Component* c = FindByTypeName(t->gameObject(), type);
  return c ? &c->transform() : nullptr;
}

// Finds the body to hide through the marker's reflected field, giving null when the marker, the
// field or the referenced object is missing. The cockpit view then works without hiding anything.
GameObject* VehicleCameraManager::Exterior() const {
  Transform* marker = Marker(cockpitMarker);
  if (!marker) return nullptr;
  const TypeInfo* info = Registry::Get().Find(cockpitMarker);
  const FieldInfo* field = info ? info->Field(cockpitExteriorField) : nullptr;
  Component* c = info ? marker->gameObject().GetComponent(*info) : nullptr;
  if (!field || !c) return nullptr;
  // Read through the registry: an object reference is written as {"ref", "id"}.
  const json ref = field->get(c);
  if (!ref.is_object() || !ref.contains("id")) return nullptr;
  return dynamic_cast<GameObject*>(Object::Resolve(Handle::FromId(ref["id"].get<uint64_t>())));
}

bool VehicleCameraManager::HasMode(int mode) const {
  switch (mode) {
    case Chase:
    case Orbit: return true;
    case Cockpit: return Marker(cockpitMarker) != nullptr;
    case Wheel: return Marker(wheelMarker) != nullptr;
    default: return false;
  }
}

// Uses the stored reference, not the current target, so the right body comes back whatever the
// target is now. It must run before Enter, which may overwrite that reference.
void VehicleCameraManager::Leave() {
  if (GameObject* e = hiddenExterior_.get()) e->SetActive(true);
  hiddenExterior_.reset();
}

// Applies mode_ to the components on this object. While the manager is inactive it enables the
// chase component and disables the orbit, whatever the mode.
void VehicleCameraManager::Enter() {
  const bool active = isActiveAndEnabled();
  if (const TypeInfo* chase = Registry::Get().Find(chaseComponent))
    if (Component* c = gameObject().GetComponent(*chase)) c->SetEnabled(!active || mode_ == Chase);
  DragMouseOrbit* orbit = gameObject().GetComponent<DragMouseOrbit>();
  if (active && mode_ == Orbit && !orbit) orbit = &gameObject().AddComponent<DragMouseOrbit>();
  if (orbit) {
    orbit->SetEnabled(active && mode_ == Orbit);
    if (active && mode_ == Orbit) {
      // Target and distance come first because SetAngles places the camera from them at once. The
      // orbit keeps the camera's present heading and starts at a pitch of 15 degrees.
      orbit->target = target_;
      orbit->distance = orbitDistance;
      orbit->SetAngles(transform().GetEulerAngles().y, 15.0f);
    }
  }
  // Only a body that is active now is hidden and remembered, so Leave never shows one that was
  // already switched off.
  if (active && mode_ == Cockpit)
    if (GameObject* e = Exterior(); e && e->activeSelf()) {
      e->SetActive(false);
      hiddenExterior_ = e;
    }
  // Moves the camera to its marker right away, without waiting for the next frame's update.
  LateUpdate();
}

void VehicleCameraManager::SetTarget(Transform* target) {
  Leave();
  target_ = target;
  if (!HasMode(mode_)) mode_ = Chase;
  Enter();
}

bool VehicleCameraManager::SetCameraMode(int mode) {
  if (!HasMode(mode)) return false;
  Leave();
  mode_ = mode;
  Enter();
  return true;
}

// Tries the following modes in turn: from Orbit on a vehicle with no markers, 2 and 3 are refused
// and (1 + 3) % 4 = 0 gives Chase. Chase and Orbit need no marker, so a mode is always found.
void VehicleCameraManager::Switch() {
  for (int step = 1; step <= ModeCount; ++step)
    if (SetCameraMode((mode_ + step) % ModeCount)) return;
}

void VehicleCameraManager::OnEnable() {
  if (!HasMode(mode_)) mode_ = Chase;
  Enter();
}

// mode_ is left as it is, so OnEnable can return to the same view if the target still offers it.
void VehicleCameraManager::OnDisable() {
  Leave();
  Enter();  // inactive now: hands the camera back to the chase follower
}

void VehicleCameraManager::LateUpdate() {
  if (!isActiveAndEnabled() || (mode_ != Cockpit && mode_ != Wheel)) return;
  // The marker is looked up anew each time, so no pointer to it outlives a change of vehicle.
  if (Transform* m = Marker(mode_ == Cockpit ? cockpitMarker : wheelMarker))
    transform().SetPositionAndRotation(m->GetPosition(), m->GetRotation());
}

void VehicleCameraManager::reflect(Registry& r) {
  using Self = VehicleCameraManager;
  r.Component<Self>("VehicleCameraManager")
      .Base<Component>()
      .Property<Ref<Transform>>("target", [](const VehicleCameraManager& m) { return Ref<Transform>(m.target()); },
                                [](VehicleCameraManager& m, const Ref<Transform>& t) { m.SetTarget(t.get()); })
      .Property<int>("cameraMode", [](const VehicleCameraManager& m) { return m.cameraMode(); },
                     [](VehicleCameraManager& m, const int& v) { m.SetCameraMode(v); })
      TRUCK_FIELDS(chaseComponent, cockpitMarker, cockpitExteriorField, wheelMarker, orbitDistance)
      TRUCK_METHODS(Switch, SetCameraMode);
}

TRUCK_REFLECT(VehicleCameraManager);

}  // namespace eng
