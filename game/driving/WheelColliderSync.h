#pragma once
// Keeps a wheel model on its physics wheel: spins it with the wheel's rpm and places it where the
// wheel's suspension holds the wheel.
#include "engine/core/GameObject.h"
#include "engine/physics/WheelCollider.h"

class WheelColliderSync : public eng::Behaviour {
 private:
  eng::Ref<eng::WheelCollider> TyreWheelCollider;
 public:
  eng::Ref<eng::GameObject> TyreWheelColliderObject;

  void Start() override;
  void Update() override;

  static void reflect(eng::Registry& r);
};
