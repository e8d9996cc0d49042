#pragma once
// A walking figure that is put back at its start when it reaches a trigger tagged "Boundry".
#include "engine/core/GameObject.h"

class SellWheatMan : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> initialPosition;

  void OnTriggerEnter(eng::Collider& other) override;
  static void reflect(eng::Registry& r);
};
