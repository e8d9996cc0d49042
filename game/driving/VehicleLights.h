#pragma once
// On every drivable vehicle: the lit brake lights show while the driver brakes against the way the
// vehicle rolls (or holds the handbrake while it rolls), the reversing lights while it is in reverse.
#include "engine/core/GameObject.h"

class VehicleLights : public eng::Behaviour {
 public:
  /// The lit brake lights and reversing lights (shown and hidden as a whole).
  eng::Ref<eng::GameObject> brakeLights;
  eng::Ref<eng::GameObject> reverseLights;
  /// Below this speed (m/s) the vehicle counts as standing.
  float rollingSpeed = 0.3f;

  void Start() override;
  void LateUpdate() override;

  static void reflect(eng::Registry& r);
};
