#pragma once
// The vehicle package's camera manager, on the main camera: it switches the camera between
// views of its target vehicle.
//   0 chase:   the chase follower on this object (a component of type `chaseComponent`) drives it;
//   1 orbit:   a DragMouseOrbit on this object turns it around the vehicle by dragging;
//   2 cockpit: it sits on the vehicle's cockpit marker, with the marker's exterior body hidden;
//   3 wheel:   it sits on the vehicle's first wheel marker.
// Views the vehicle has no marker for are skipped by Switch. The markers are the game's
// components, found by type name, so the package knows nothing of the game's classes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;

class VehicleCameraManager final : public Component {
 public:
  enum Mode { Chase = 0, Orbit = 1, Cockpit = 2, Wheel = 3, ModeCount = 4 };

  std::string chaseComponent = "VehicleCamera";
  std::string cockpitMarker = "CockpitCamera";
  std::string cockpitExteriorField = "CarExterior";
  std::string wheelMarker = "WheelCamera";
  float orbitDistance = 8.0f;

  VehicleCameraManager() = default;
  /// A copy (Instantiate) follows the same vehicle in the same view, but hides no body of its own yet.
  VehicleCameraManager(const VehicleCameraManager& other)
      : Component(other),
        chaseComponent(other.chaseComponent),
        cockpitMarker(other.cockpitMarker),
        cockpitExteriorField(other.cockpitExteriorField),
        wheelMarker(other.wheelMarker),
        orbitDistance(other.orbitDistance),
        target_(other.target_),
        mode_(other.mode_) {}

  Transform* target() const { return target_.get(); }
  /// Follows another vehicle; a view it has no marker for falls back to the chase view.
  void SetTarget(Transform* target);
  int cameraMode() const { return mode_; }
  /// Switches to a view; false (nothing changes) when it is unknown or the vehicle lacks its marker.
  bool SetCameraMode(int mode);
  /// The next view the vehicle offers, wrapping round to the chase view.
  void Switch();
  /// Whether the target offers the view.
  bool HasMode(int mode) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void reflect(Registry& r);

 private:
  Transform* Marker(const std::string& type) const;
  GameObject* Exterior() const;
  void Leave();
  void Enter();
  Ref<Transform> target_;
  int mode_ = Chase;
  Ref<GameObject> hiddenExterior_;  // shown again when the cockpit view ends
};

}  // namespace eng
