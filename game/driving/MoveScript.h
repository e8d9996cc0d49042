#pragma once
// Stands still until told to move, then moves along its own forward axis at 3 units a second for good.
#include "engine/core/GameObject.h"

class MoveScript : public eng::Behaviour {
 private:
  bool IsMove = false;

 public:
  void Move();
  void Update() override;
  static void reflect(eng::Registry& r);
};
