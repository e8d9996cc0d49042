/*
 * Eases the wheel model toward an angle made from the steering input of the object tagged Player
 * plus a random offset. Start keeps the model's rest rotation and Update turns that rest pose by
 * the whole current angle, so no rotation error builds up in the transform.
 */
#include "game/driving/SteeringWheelRotation.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/VehicleController.h"

void SteeringWheelRotation::Start() {
  if (steerWheel) rot = steerWheel->localRotation();
}

void SteeringWheelRotation::Update() {
  if (!controlled || !RB || !steerWheel) return;
  const float dt = eng::Time::deltaTime();
  speed = glm::length(RB->velocity()) * 3.6f;
  // The offset scales with the km/h speed at the draw: at 50 it lies between -20 and 20 degrees.
  // Adding to the timer carries its overshoot into the next wait.
  if (angleChangeTimer < 0) {
    steerwheelOffset = eng::Random::Range(-0.4f, 0.4f) * speed;
    angleChangeTimer += eng::Random::Range(0.2f, 1.0f);
  }
  // Back in m/s for the ratio: at 22.5 of 45 m/s the range is halfway from 32 to 1, which is 16.5.
  const float range = eng::Lerp(lowSpeedSteerAngle, highSpeedSteerAngle, (speed / 3.6f) / lowestSpeedAtSteer);
  float steerInput = 0;
  if (eng::GameObject* player = eng::GameObject::FindWithTag("Player"))
    if (auto* vc = player->GetComponent<eng::VehicleController>()) steerInput = vc->steerInput();
  currentSteerAngle = steerInput * range;
  const float target = currentSteerAngle * 10 + steerwheelOffset;
  // Capped at 1 so that a long frame lands on the target instead of swinging past it.
  timer = std::min(dt * steerWheelRotateFactor, 1.0f);
  oldAngle = steerWheelAngle;
  newAngle = oldAngle + (target - oldAngle) * timer;
  steerWheelAngle = newAngle;
  steerWheel->SetLocalRotation(rot * glm::angleAxis(glm::radians(steerWheelAngle), eng::Vec3(0, 1, 0)));
  angleChangeTimer -= dt;
}

void SteeringWheelRotation::reflect(eng::Registry& r) {
  using T = SteeringWheelRotation;
  using Self = T;
  r.Component<Self>("SteeringWheelRotation")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(angleChangeTimer, steerwheelOffset, lowestSpeedAtSteer, currentSteerAngle,
                   steerWheelRotateFactor, lowSpeedSteerAngle, highSpeedSteerAngle, speed, timer, oldAngle,
                   newAngle, steerWheelAngle, steerWheel, rot, controlled, RB);
}
TRUCK_REFLECT(SteeringWheelRotation);
