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

void CarAIControl::Update() {
  VehicleController* vc = controller_.get();
  if (!vc) return;
  const Transform* t = target.get();
  if (!driving || !t) {
    vc->Drive(0.0f, 0.0f, 1.0f, true);
    return;
  }
  AutopilotSettings s;
  s.cruiseSpeed = maxSpeed;
  s.arriveRadius = stopDistance;
  const float v = vc->forwardSpeed();
  const Transform& self = transform();
  const DriveCommand c = PlanDrive(self.GetPosition(), self.GetRotation(), v, t->GetPosition(), true, s,
                                   phys::SteerRange(vc->tuning, v));
  // At the target it holds the brakes; a crawl forward or back never turns into reversing.
  const bool hold = c.arrived && std::abs(v) < 1.0f;
  vc->Drive(c.steer, c.throttle > 0 ? c.throttle : 0.0f, c.throttle < 0 || hold ? std::max(-c.throttle, 0.0f) : 0.0f,
            hold);
}

void CarAIControl::reflect(Registry& r) {
  using Self = CarAIControl;
  r.Component<Self>("CarAIControl")
      .Base<Behaviour>()
      TRUCK_FIELDS(target, maxSpeed, stopDistance, driving)
      TRUCK_METHODS(SetTarget);
}

TRUCK_REFLECT(CarAIControl);

}  // namespace eng
