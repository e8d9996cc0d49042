#pragma once
// The car-AI driver: drives the VehicleController on its object toward a target transform (which
// may move: a chased car), at most maxSpeed, braking to wait once it is within stopDistance.
// It puts the controller in script mode when it starts.
#include "engine/core/Component.h"
#include "engine/vehicle/Autopilot.h"

namespace eng {

class Transform;
class VehicleController;

class CarAIControl final : public Behaviour {
 public:
  Ref<Transform> target;
  float maxSpeed = 15.0f;     // m/s
  float stopDistance = 4.0f;  // m
  bool driving = true;

  void SetTarget(Transform* t) { target = t; }
  /// Within stopDistance of the target (or no target at all).
  bool AtTarget() const;
  VehicleController* controller() const { return controller_.get(); }

  void Start() override;
  void Update() override;

  static void reflect(Registry& r);

 private:
  Ref<VehicleController> controller_;
};

}  // namespace eng
