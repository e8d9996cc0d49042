#pragma once
// On the HUD's guide arrow: points, as seen from the driver's seat, at the target a checkpoint,
// object or photo chain of the task in play shows now, and writes how far it is. Hidden (its
// children) while no chain has a target showing, as in free drive.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class CheckPointHander;
class ObjectsHander;
class PhotosHander;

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
  /// The chains' handlers under `tasks`, found once: a search of every task's subtree each frame
  /// cost a fifth of a headless frame with traffic on the road.
  void FindHandlers() const;
  float bearing_ = 0.0f;
  mutable eng::Ref<eng::GameObject> searched_;  // the `tasks` the handlers were found under
  mutable std::vector<eng::Ref<CheckPointHander>> checkpoints_;
  mutable std::vector<eng::Ref<ObjectsHander>> objects_;
  mutable std::vector<eng::Ref<PhotosHander>> photos_;
};
