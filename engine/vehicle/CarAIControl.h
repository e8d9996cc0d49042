#pragma once
// The car-AI driver: drives the VehicleController on its object toward a target transform (which
// may move: a chased car), at most maxSpeed, braking to wait once it is within stopDistance.
// With a route it first drives through the route's points in order without stopping (each counts
// within routeRadius), then on to the target; a looping route (traffic) goes round for good.
// It puts the controller in script mode when it starts.
#include <vector>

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
  std::vector<Ref<Transform>> route;
  bool loop = false;
  float routeRadius = 6.0f;   // m

  void SetTarget(Transform* t) { target = t; }
  /// Within stopDistance of the target (or no target at all).
  bool AtTarget() const;
  VehicleController* controller() const { return controller_.get(); }
  /// The route point driven to next (route.size() once the route is done).
  size_t routeIndex() const { return next_; }

  void Start() override;
  void Update() override;

  static void reflect(Registry& r);

 private:
  /// Steps past the route points already reached; the point to drive to, or null for the target.
  const Transform* NextRoutePoint();
  Ref<VehicleController> controller_;
  size_t next_ = 0;
};

}  // namespace eng
