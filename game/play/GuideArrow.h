#pragma once
// On the HUD's guide arrow: points, as seen from the driver's seat, at the target a checkpoint,
// object or photo chain of the task in play shows now, and writes how far it is. Hidden (its
// children) while no chain has a target showing, as in free drive.
#include <string>

#include "engine/core/GameObject.h"

class GuideArrow : public eng::Behaviour {
 public:
  /// The task roots: the chains under the active one are followed.
  eng::Ref<eng::GameObject> tasks;
  /// The vehicles: the active one with a VehicleController is the point of view, unless the scene
  /// hands the wheel over (DrivenVehicle); then the vehicle in play, or the driver on foot, is.
  eng::Ref<eng::GameObject> vehicles;
  /// The part that turns (z rotation; 0 points straight up the screen, positive turns anticlockwise).
  eng::Ref<eng::GameObject> pointer;
  /// The distance label ("85 m").
  eng::Ref<eng::GameObject> DistanceText;

  void LateUpdate() override;

  /// The target shown now, or nullptr.
  eng::GameObject* currentTarget() const;
  /// Bearing of the current target from the vehicle's heading, degrees, positive to the right.
  float bearing() const { return bearing_; }

  static void reflect(eng::Registry& r);

 private:
  float bearing_ = 0.0f;
};
