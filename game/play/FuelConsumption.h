#pragma once
// A work vehicle's fuel: burns `BurnPerSecond` litres a second between "StartComsumption" and
// "StopComsumption" (the driver getting in and out), shows what is left on its gauge's fill, and
// when the tank runs dry tells the level controller, once, that the task is out of fuel.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class FuelConsumption : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> Gauge;
  float Capacity = 100;        // litres
  float BurnPerSecond = 0.5f;  // litres a second while driven; set per vehicle kind
  float Fuel = 100;
  bool isConsuming = false;

  void Start() override;
  void Update() override;
  void StartComsumption();
  void StopComsumption();

  static void reflect(eng::Registry& r);

 private:
  void ShowLevel();
  bool reportedEmpty_ = false;
};
