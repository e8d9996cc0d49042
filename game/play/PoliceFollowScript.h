#pragma once
// A police car driven by the car AI: every frame it points the AI driver at the first child of
// `jeep` and remembers the scene's police reset place.
#include "engine/core/GameObject.h"
#include "engine/vehicle/CarAIControl.h"
#include "engine/vehicle/VehicleController.h"

class PoliceFollowScript : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> jeep;
  eng::Ref<eng::CarAIControl> CarAiScript;
  eng::Ref<eng::Transform> PoliceCar;
 private:
  eng::Ref<eng::Transform> PoliceCarResetPoint;

 public:
  void Update() override;
  /// Puts the police car back at the reset place (a button or a script may call it).
  void ResetPos();

  static void reflect(eng::Registry& r);
};
