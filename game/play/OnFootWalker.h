#pragma once
// Walks the on-foot character over flat ground: the joystick's direction, or the Horizontal and
// Vertical axes (arrow keys, WASD), taken in the view of `ViewFrom` (the world when unset), at
// `WalkSpeed` metres per second; the character turns to face where it walks. Height is kept.
#include "engine/core/GameObject.h"
#include "game/play/OnFootJoystick.h"

class OnFootWalker : public eng::Behaviour {
 public:
  eng::Ref<OnFootJoystick> Stick;
  eng::Ref<eng::Transform> ViewFrom;
  float WalkSpeed = 4;

  void Update() override;
  static void reflect(eng::Registry& r);
};
