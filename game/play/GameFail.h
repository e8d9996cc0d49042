#pragma once
// An object the player's vehicle must not touch: 1.5 s after each touch it shows its own failure
// panel and all but stops the game, without going through the level controller.
#include "engine/core/GameObject.h"

class GameFail : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> GameFailed;

  void OnCollisionEnter(const eng::Collision& collision) override;
  void PlayerOnGround();

  static void reflect(eng::Registry& r);
};
