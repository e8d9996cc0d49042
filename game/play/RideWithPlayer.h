#pragma once
// Moves its object onto the player's vehicle (the active object tagged "Player") on its first
// frame, at `Offset` in the vehicle's frame and turned with it, so a trigger volume placed in
// the scene rides on whichever vehicle was chosen: task 0's crash trigger around the cab.
#include "engine/core/GameObject.h"

class RideWithPlayer : public eng::Behaviour {
 public:
  eng::Vec3 Offset{0.0f};

  void Start() override;

  static void reflect(eng::Registry& r);
};
