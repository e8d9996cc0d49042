#pragma once
// Who is at the wheel. Exactly one vehicle takes the pedals, the keys and the race button, is
// followed by the driving camera and is read by the HUD: the level controller hands over the
// chosen vehicle when a task starts, and a scene where the driver walks hands over nothing (the
// driver on foot) or the vehicle just entered. A vehicle out of play has its controls off (the
// controller then holds its handbrake) and its "Player" and "Car Collider" tags parked, so the
// targets and triggers that ask for the player ignore it; taking it back restores both, and it
// takes over the steering mode of the vehicle driven before it.
#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"

class DrivenVehicle : public eng::Behaviour {
 public:
  /// The vehicle in play; empty while the driver is on foot.
  eng::Ref<eng::GameObject> Vehicle;
  /// The driving camera: told "SelectedCamera" with each vehicle taken, and given its chase distance and height.
  eng::Ref<eng::GameObject> Camera;
  /// The driver on foot, the point of view while no vehicle is in play.
  eng::Ref<eng::GameObject> Walker;

  static constexpr const char* kParkedTag = "Parked";
  static constexpr const char* kParkedColliderTag = "Parked Collider";

  void OnEnable() override;
  void OnDisable() override;

  /// Puts `vehicle` in play and parks the one before it.
  void DriveVehicle(eng::GameObject* vehicle);
  /// Parks the vehicle in play: the driver walks as `walker`.
  void DriverOnFoot(eng::GameObject* walker);

  /// The scene's hand-over, or nullptr in a scene without one.
  static DrivenVehicle* InScene();
  /// The controller of the vehicle in play. Without a hand-over in the scene: the first shown
  /// child of `vehicles` that has one (the single-vehicle scenes).
  static eng::VehicleController* InPlay(eng::GameObject* vehicles);
  /// Where the player is: the vehicle in play, else the driver on foot, else as InPlay.
  static eng::Transform* PointOfView(eng::GameObject* vehicles);
  /// Controls off and tags parked, or the other way round.
  static void SetInPlay(eng::GameObject& vehicle, bool inPlay);

  static void reflect(eng::Registry& r);

 private:
  void Park();
  bool steeringWheelMode_ = false;  // of the last vehicle driven, handed to the next
  bool haveSteeringMode_ = false;
};
