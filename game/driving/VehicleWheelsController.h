#pragma once
// Hides the vehicle's wheel-view camera when the vehicle starts, and names its four wheel objects
// (the wheel shop dresses them).
#include "engine/core/GameObject.h"

class VehicleWheelsController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> wheelCamera;
  eng::Ref<eng::GameObject> Wheel_FL;
  eng::Ref<eng::GameObject> Wheel_FR;
  eng::Ref<eng::GameObject> Wheel_RR;
  eng::Ref<eng::GameObject> Wheel_RL;

  void Start() override;

  static void reflect(eng::Registry& r);
};
