#pragma once
// The first task's off-road trigger: the vehicle reaching terrain or water fails the task, once.
#include "engine/core/GameObject.h"
#include "game/play/TruckGamePlay.h"

class FirstLevelTruckCollision : public eng::Behaviour {
 public:
  eng::Ref<TruckGamePlay> tGP;

  void OnTriggerEnter(eng::Collider& other) override;
  static void reflect(eng::Registry& r);

 private:
  bool reported_ = false;  // two contacts in one step must not report twice before the destroy lands
};
