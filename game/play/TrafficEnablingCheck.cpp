#include "game/play/TrafficEnablingCheck.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void TrafficEnablingCheck::Start() {
  // The vehicles not chosen for this run are already gone; their references test false.
  for (auto* jeep : {&Jeep1, &Jeep2, &Jeep3, &Jeep4, &Jeep5})
    if (*jeep) (*jeep)->IsTrafficAvoidCheck = true;
}

void TrafficEnablingCheck::reflect(eng::Registry& r) {
  using Self = TrafficEnablingCheck;
  r.Component<Self>("TrafficEnablingCheck").Base<eng::Behaviour>() TRUCK_FIELDS(Jeep1, Jeep2, Jeep3, Jeep4, Jeep5);
}
TRUCK_REFLECT(TrafficEnablingCheck);
