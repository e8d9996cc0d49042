#pragma once
// Stands in for the receivers that later land on the vehicle and the camera rig (the vehicle's
// gear and race input, the chase camera): records the messages the level controller sends them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

class MessageProbe : public eng::Behaviour {
 public:
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  void SelectedCamera(eng::Transform* t) { Heard().push_back("SelectedCamera " + (t ? t->gameObject().Path() : std::string("null"))); }
  void ToggleGear() { Heard().push_back("ToggleGear"); }
  void RaceDidPressed() { Heard().push_back("RaceDidPressed"); }
  void RaceDidUnPressed() { Heard().push_back("RaceDidUnPressed"); }
  static void reflect(eng::Registry& r);
};
