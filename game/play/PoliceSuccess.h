#pragma once
// On a police car's body: touching the player's vehicle fails the task.
#include "engine/core/GameObject.h"

class PoliceSuccess : public eng::Behaviour {
 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
  static void reflect(eng::Registry& r);
};
