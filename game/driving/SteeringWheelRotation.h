#pragma once
// Turns the cabin's steering wheel model with the player's steering input: a wide range at
// standstill narrowing with speed, smoothed, plus a small random wobble that grows with speed.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

class SteeringWheelRotation : public eng::Behaviour {
 private:
  float angleChangeTimer = 0;  // seconds to the next wobble draw
  float steerwheelOffset = 0;  // degrees
 public:
  float lowestSpeedAtSteer = 45;  // m/s
 private:
  float currentSteerAngle = 0;
 public:
  float steerWheelRotateFactor = 1;
  float lowSpeedSteerAngle = 32;
  float highSpeedSteerAngle = 1;
 private:
  float speed = 0;  // km/h
  float timer = 0;  // the smoothing fraction of the last frame
  float oldAngle = 0;
  float newAngle = 0;
 public:
  float steerWheelAngle = 0;  // degrees, the output
  eng::Ref<eng::Transform> steerWheel;
 private:
  eng::Quat rot{1, 0, 0, 0};
 public:
  bool controlled = true;
  eng::Ref<eng::Rigidbody> RB;

  void Start() override;
  void Update() override;

  static void reflect(eng::Registry& r);
};
