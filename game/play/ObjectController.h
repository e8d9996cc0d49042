#pragma once
// One collectable object: taken when the vehicle drives into it; shows the next one.
#include "engine/core/GameObject.h"
#include "game/play/ObjectsHander.h"
#include "game/play/Timer.h"

class ObjectController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> NextObject;
  eng::Ref<eng::GameObject> TruckGamePlayHandler;
  bool isFinalObj = false;
  eng::Ref<ObjectsHander> objHandler;
  eng::Ref<Timer> ObjectTimer;
  float NextCPTime = 0;
  void OnTriggerEnter(eng::Collider& other) override;
  static void reflect(eng::Registry& r);
};
