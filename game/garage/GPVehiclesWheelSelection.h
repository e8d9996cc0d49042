#pragma once
// The driven vehicle's wheel set in play: on its first frame it puts the selected vehicle's saved
// set ("<SelectedVehicle>WheelNum") under its four wheels in place of their own meshes.
#include <vector>

#include "engine/core/GameObject.h"

class GPVehiclesWheelSelection : public eng::Behaviour {
 public:
  // The wheel objects; after the first frame, the tyre copies under them.
  eng::Ref<eng::GameObject> Wheel_FL;
  eng::Ref<eng::GameObject> Wheel_FR;
  eng::Ref<eng::GameObject> Wheel_RR;
  eng::Ref<eng::GameObject> Wheel_RL;
  std::vector<eng::Ref<eng::GameObject>> Wheels;

  void Start() override;
  void DisplayWheels();
  eng::GameObject* AddTyre(int wheelIndex, eng::GameObject* obj);

  static void reflect(eng::Registry& r);
};
