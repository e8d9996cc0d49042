/*
 * Turns a route and a target into steering and pedal commands for the VehicleController on the
 * same object. Start caches that controller and switches it to script mode. Each Update then picks
 * a point, route before target, has PlanDrive work out a command from the car's pose and speed,
 * and hands the result to Drive. Progress along the route stays in next_ between frames.
 */
#include "engine/vehicle/CarAIControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/bullet/VehicleTuning.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/VehicleController.h"

namespace eng {

bool CarAIControl::AtTarget() const {
  const Transform* t = target.get();
  if (!t) return true;
  Vec3 d = t->GetPosition() - transform().GetPosition();
  d.y = 0.0f;
  return glm::length(d) < stopDistance;
}

void CarAIControl::Start() {
  controller_ = gameObject().GetComponent<VehicleController>();
  if (VehicleController* vc = controller_.get()) vc->inputMode = VehicleInputMode::Script;
}

const Transform* CarAIControl::NextRoutePoint() {
  const Vec3 here = transform().GetPosition();
  // The route may have been shortened since the last frame, which leaves next_ past its end.
  if (loop && next_ >= route.size()) next_ = 0;
  // Each point is looked at once per frame, so a looping route whose points all lie within
  // reach cannot spin.
  for (size_t looked = 0; looked < route.size() && next_ < route.size(); ++looked) {
    // An empty reference counts as reached, so the car skips it.
    const Transform* p = route[next_].get();
    Vec3 d = p ? p->GetPosition() - here : Vec3(0.0f);
    d.y = 0.0f;
    if (p && glm::length(d) >= routeRadius) return p;
    if (++next_ == route.size() && loop) next_ = 0;
  }
  return next_ < route.size() ? route[next_].get() : nullptr;
}

void CarAIControl::Update() {
  VehicleController* vc = controller_.get();
  if (!vc) return;
  const Transform* waypoint = NextRoutePoint();
  const Transform* t = waypoint ? waypoint : target.get();
  if (!driving || !t) {
    vc->Drive(0.0f, 0.0f, 1.0f, true);
    return;
  }
  AutopilotSettings s;
  s.cruiseSpeed = maxSpeed;
  s.arriveRadius = stopDistance;
  const float v = vc->forwardSpeed();
  const Transform& self = transform();
  const DriveCommand c = PlanDrive(self.GetPosition(), self.GetRotation(), v, t->GetPosition(), !waypoint, s,
                                   phys::SteerRange(vc->tuning, v));
  // At the target it holds the brakes; a crawl forward or back never turns into reversing.
  const bool hold = c.arrived && std::abs(v) < 1.0f;
  // PlanDrive's signed throttle is split into two pedals: -0.6 becomes gas 0 and brake 0.6.
  // Holding also sets the handbrake.
  vc->Drive(c.steer, c.throttle > 0 ? c.throttle : 0.0f, c.throttle < 0 || hold ? std::max(-c.throttle, 0.0f) : 0.0f,
            hold);
}

void CarAIControl::reflect(Registry& r) {
  using Self = CarAIControl;
  r.Component<Self>("CarAIControl")
      .Base<Behaviour>()
      TRUCK_FIELDS(target, maxSpeed, stopDistance, driving, route, loop, routeRadius)
      TRUCK_METHODS(SetTarget);
}

TRUCK_REFLECT(CarAIControl);

}  // namespace eng
