#pragma once
// The main menu's loading panel: mutes the menu sound at once, loads "GamePlay" a second later,
// and spins its own object meanwhile.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class LoadingSpin : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> GameSounds;  // carries the menu's audio source
  eng::Vec3 rotationDirection{0};        // degrees per second about the local axes

  void Start() override;
  void Update() override;

  static void reflect(eng::Registry& r);

 private:
  eng::Routine LoadGamePlay();
};
