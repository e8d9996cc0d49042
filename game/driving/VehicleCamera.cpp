/*
 * Follows one vehicle: SelectedCamera binds the target and its components, Update works out roll
 * and field of view, and LateUpdate places the camera. Update also refreshes playerRigid, which
 * LateUpdate relies on; without a target or a body, both leave the camera as it stands. Steering
 * switch and reset calls are passed on to components of the followed vehicle.
 */
#include "game/driving/VehicleCamera.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/camera/VehicleCameraManager.h"
#include "game/driving/TruckControlSwich.h"

// Every drive begins in arrow-button steering: the vehicle's switch starts in wheel mode.
void VehicleCamera::Start() { Invoke("initSwitch", 1); }

void VehicleCamera::SelectedCamera(eng::Transform* pCar) {
  playerCar = pCar;
  followedController = pCar ? pCar->gameObject().GetComponent<eng::VehicleController>() : nullptr;
  playerRigid = pCar ? pCar->gameObject().GetComponent<eng::Rigidbody>() : nullptr;
  cam = gameObject().GetComponent<eng::Camera>();
  if (auto* manager = gameObject().GetComponent<eng::VehicleCameraManager>()) manager->SetTarget(pCar);
}

void VehicleCamera::Update() {
  if (!playerCar) return;
  eng::Rigidbody* body = playerCar->gameObject().GetComponent<eng::Rigidbody>();
  // Looked up each frame, so a body replaced after selection, or a playerCar set without
  // SelectedCamera, is still picked up.
  if (body != playerRigid.get()) playerRigid = body;
  if (!playerRigid) return;

  const float dt = eng::Time::deltaTime();
  const eng::Vec3 velocity = playerRigid->velocity();
  const float sideways = playerCar->InverseTransformDirection(velocity).x;
  // Sliding at 5 m/s toward the vehicle's right heads for -5 degrees; a 0.02 s frame closes 4% of
  // the gap.
  tiltAngle = eng::Lerp(tiltAngle, eng::Clamp(-sideways, -35, 35), 2 * dt);

  if (!cam) cam = gameObject().GetComponent<eng::Camera>();
  // The speed reading's factor of three: the widest view comes at 50 m/s.
  if (cam) cam->fieldOfView = eng::Lerp(minimumFOV, maximumFOV, glm::length(velocity) * 3 / 150);
}

void VehicleCamera::LateUpdate() {
  if (!playerCar || !playerRigid) return;
  const float dt = eng::Time::deltaTime();
  eng::Transform& car = *playerCar;
  eng::Transform& self = transform();

  // Signed speed along the vehicle's nose. The test below trips under about -0.67 m/s, so a slight
  // roll backwards does not swing the camera round.
  const float forward = car.InverseTransformDirection(playerRigid->velocity()).z;
  float wantedYaw = car.GetEulerAngles().y;
  // Backing up: look along the direction of travel from in front of the vehicle.
  if (3 * forward < -2) wantedYaw += 180;
  const eng::Vec3 carPosition = car.GetPosition();
  const float wantedHeight = carPosition.y + height;

  // LerpAngle takes the short way round, so going from 350 to 10 degrees passes through 0 instead
  // of turning back through 180.
  const float yaw = eng::LerpAngle(self.GetEulerAngles().y, wantedYaw, rotationDamping * dt);
  const float cameraHeight = eng::Lerp(self.GetPosition().y, wantedHeight, heightDamping * dt);

  // Only yaw shapes the offset, so the vehicle's pitch and roll on rough ground do not throw the
  // camera about.
  const eng::Vec3 behind = eng::QuatFromEuler(eng::Vec3(0, yaw, 0)) * eng::Vec3(0, 0, 1);
  eng::Vec3 position = carPosition - behind * distance;
  position.y = cameraHeight;
  self.SetPosition(position);
  self.LookAt(carPosition + eng::Vec3(0, heightOffset, 0));

  eng::Vec3 angles = self.GetEulerAngles();
  // Roll goes in after LookAt, which rewrites the whole rotation. tiltAngle can reach 35 but 10 is
  // shown at most, so a hard slide holds full roll for a while as it fades.
  angles.z = eng::Clamp(tiltAngle, -10, 10);
  self.SetEulerAngles(angles);
}

void VehicleCamera::ControlSwitch() {
  if (!playerCar) return;
  if (auto* sw = playerCar->gameObject().GetComponent<TruckControlSwich>()) sw->changeController();
}

// Start reaches this by its name in a string, so a rename must cover that too. playerCar has to be
// set by then for the flip to happen.
void VehicleCamera::initSwitch() { ControlSwitch(); }

void VehicleCamera::ResetJeep() {
  if (followedController) followedController->ResetVehicle();
}

void VehicleCamera::reflect(eng::Registry& r) {
  using T = VehicleCamera;
  using Self = T;
  r.Component<Self>("VehicleCamera")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(playerCar, playerRigid, cam, distance, height, heightOffset, heightDamping, rotationDamping,
                   minimumFOV, maximumFOV, tiltAngle, followedController)
      TRUCK_METHODS(SelectedCamera, ControlSwitch, initSwitch, ResetJeep);
}
TRUCK_REFLECT(VehicleCamera);
