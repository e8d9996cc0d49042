/*
 * Moves an object over flat ground by writing its Transform directly. SetDestination only records
 * the goal; each Update works out the distance left, turns the object, picks a speed and moves it
 * one step. currentSpeed_ carries over between frames, and the paths that halt the agent zero it,
 * so the next start speeds up from rest.
 */
#include "engine/vehicle/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

namespace eng {

bool NavMeshAgent::SetDestination(const Vec3& d) {
  destination_ = d;
  hasPath_ = true;
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  Vec3 d = destination_ - transform().GetPosition();
  d.y = 0.0f;
  return glm::length(d);
}

void NavMeshAgent::Stop() {
  isStopped = true;
  currentSpeed_ = 0.0f;
  velocity_ = Vec3(0.0f);
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  currentSpeed_ = 0.0f;
  velocity_ = Vec3(0.0f);
}

void NavMeshAgent::Update() {
  velocity_ = Vec3(0.0f);
  if (!hasPath_ || isStopped) {
    currentSpeed_ = 0.0f;
    return;
  }
  const float dt = Time::deltaTime();
  Transform& t = transform();
  const Vec3 position = t.GetPosition();
  Vec3 to = destination_ - position;
  to.y = 0.0f;
  // Distance to the stopping ring, not to the destination: 10 m away with a stoppingDistance of 2
  // leaves 8. The early return below also keeps a zero vector out of normalize.
  const float left = glm::length(to) - std::max(stoppingDistance, 0.0f);
  if (left <= 1e-3f) {
    currentSpeed_ = 0.0f;
    return;
  }
  const Vec3 dir = glm::normalize(to);
  if (updateRotation) {
    const float yaw = t.GetEulerAngles().y;
    const float want = glm::degrees(std::atan2(dir.x, dir.z));
    // At 120 degrees per second and a dt of 0.02 this turns at most 2.4 degrees. The movement
    // follows dir at once, whatever the yaw.
    const float turned = yaw + std::clamp(DeltaAngle(yaw, want), -angularSpeed * dt, angularSpeed * dt);
    t.SetRotation(QuatFromEuler({0.0f, turned, 0.0f}));
  }
  // As fast as it may go and still stop in time.
  const float stopping = std::sqrt(2.0f * std::max(acceleration, 1e-3f) * left);
  // With an acceleration of 8 and 1 m left, stopping is 4 m/s, so braking starts before the ring.
  currentSpeed_ = std::min({currentSpeed_ + acceleration * dt, speed, stopping});
  const float step = std::min(currentSpeed_ * dt, left);
  // Taken from the step after it is capped; a zero dt would divide by zero.
  velocity_ = dt > 0 ? dir * (step / dt) : Vec3(0.0f);
  if (updatePosition) t.SetPosition(position + dir * step);
}

void NavMeshAgent::reflect(Registry& r) {
  using N = NavMeshAgent;
  using Self = NavMeshAgent;
  r.Component<Self>("NavMeshAgent")
      .Base<Behaviour>()
      TRUCK_FIELDS(speed, angularSpeed, acceleration, stoppingDistance, updatePosition, updateRotation, isStopped)
      .Property<Vec3>("destination", [](const N& n) { return n.destination(); },
                      [](N& n, const Vec3& d) { n.SetDestination(d); })
      .Property<bool>("hasPath", [](const N& n) { return n.hasPath(); })
      .Property<float>("remainingDistance", [](const N& n) { return n.remainingDistance(); })
      .Property<Vec3>("velocity", [](const N& n) { return n.velocity(); })
      TRUCK_METHODS(Stop, Resume, ResetPath, SetDestination);
}

TRUCK_REFLECT(NavMeshAgent);

}  // namespace eng
