#pragma once
// On the player's vehicles: touching a traffic vehicle fails the task, once armed.
#include "engine/core/GameObject.h"

class AvoidFromTrafficScript : public eng::Behaviour {
 public:
  bool IsTrafficAvoidCheck = false;

  void OnCollisionEnter(const eng::Collision& collision) override;
  static void reflect(eng::Registry& r);
};
