#pragma once
// On a traffic task's level object: arms the traffic-contact failure of the five vehicles.
#include "engine/core/GameObject.h"
#include "game/play/AvoidFromTrafficScript.h"

class TrafficEnablingCheck : public eng::Behaviour {
 public:
  eng::Ref<AvoidFromTrafficScript> Jeep1;
  eng::Ref<AvoidFromTrafficScript> Jeep2;
  eng::Ref<AvoidFromTrafficScript> Jeep3;
  eng::Ref<AvoidFromTrafficScript> Jeep4;
  eng::Ref<AvoidFromTrafficScript> Jeep5;

  void Start() override;
  static void reflect(eng::Registry& r);
};
