#pragma once
// One checkpoint: hides its marker when the vehicle drives through, then shows the next one.
#include "engine/core/GameObject.h"
#include "game/play/CheckPointHander.h"
#include "game/play/Timer.h"

class CheckPointController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> NextCheckPoint;
  float NextCPTime = 0;
  bool isFinal = false;
  eng::Ref<CheckPointHander> CPH;
  eng::Ref<eng::GameObject> gameplay;
  eng::Ref<Timer> ChTimer;
  void OnTriggerEnter(eng::Collider& other) override;
  void Reset();
  static void reflect(eng::Registry& r);
};
