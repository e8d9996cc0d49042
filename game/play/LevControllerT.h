#pragma once
// A race finish line: the first qualifying crossing decides the race, a racer's fails the task and
// the player's completes it; every later crossing is ignored.
#include "engine/core/GameObject.h"

class LevControllerT : public eng::Behaviour {
 private:
  bool EnemyWin = false;
  bool PlayerWin = false;

 public:
  void OnTriggerEnter(eng::Collider& other) override;
  static void reflect(eng::Registry& r);
};
