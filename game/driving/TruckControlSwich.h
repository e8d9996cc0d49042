#pragma once
// The steering-mode button on a vehicle: switches the vehicle controller between its own
// on-screen steering wheel and the arrow buttons, and shows on the button the mode it offers next.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/vehicle/VehicleController.h"

class TruckControlSwich : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> switchBTN;
  eng::Sprite steeringWheel;  // shown while the arrows steer
  eng::Sprite arrowBTN;       // shown while the on-screen wheel steers

  void Start() override;
  void changeController();

  static void reflect(eng::Registry& r);

 private:
  eng::Ref<eng::VehicleController> mTruckController;
  bool isSteering = true;
};
