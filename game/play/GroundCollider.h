#pragma once
// On the player's vehicle: the first touch of ground tagged "GroundCollider" (below the track)
// fails the task 3 s later; later touches are ignored.
#include "engine/core/GameObject.h"

class GroundCollider : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> gp;
 private:
  bool flag = false;

 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
  void GameOver();

  static void reflect(eng::Registry& r);
};
