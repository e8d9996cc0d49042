#pragma once
// Keeps a developer tool placed in a scene switched off unless the game was started with
// --dev-tools: the capture tool answers plain letter keys and resets the time scale at every
// physics step, which a player must never set off by accident.
#include "engine/core/GameObject.h"
#include "game/driving/ScreenShotScript.h"

class DeveloperOnly : public eng::Behaviour {
 public:
  eng::Ref<ScreenShotScript> Tool;

  void Awake() override;

  static void reflect(eng::Registry& r);
};
