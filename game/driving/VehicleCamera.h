#pragma once
// The gameplay scene's driving camera, on the main camera: follows the selected vehicle from
// behind with damped yaw and height, rolls a little with sideways drift, widens its field of view
// with speed and swings round in front while the vehicle backs up. It also carries the driving
// panel's first steering-mode switch and the vehicle reset action.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleController.h"

class VehicleCamera : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> playerCar;
 private:
  eng::Ref<eng::Rigidbody> playerRigid;
  eng::Ref<eng::Camera> cam;
 public:
  float distance = 6;
  float height = 2;
  float heightOffset = 0.75f;
  float heightDamping = 2;
  float rotationDamping = 3;
  float minimumFOV = 50;
  float maximumFOV = 70;
 private:
  float tiltAngle = 0;  // degrees
  eng::Ref<eng::VehicleController> followedController;

 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  /// Follows this vehicle from now on (the level controller's "SelectedCamera").
  void SelectedCamera(eng::Transform* pCar);
  /// Switches the followed vehicle's steering mode.
  void ControlSwitch();
  void initSwitch();
  /// Stands a slow vehicle upright, 2 units higher.
  void ResetJeep();

  static void reflect(eng::Registry& r);
};
