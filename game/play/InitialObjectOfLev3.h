#pragma once
// Task 3's opening: for ten seconds its own camera shows staged content while the task's normal
// objects wait hidden; at six seconds the staged mover sets off.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/driving/MoveScript.h"

class InitialObjectOfLev3 : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> InitialCam;
  std::vector<eng::Ref<eng::GameObject>> ObjectsToHideFirst;
  eng::Ref<eng::GameObject> FightingObjects;
  eng::Ref<::MoveScript> MoveScript;

  void Awake() override;
  void Move();
  void OriginalObjectsEnable();

  static void reflect(eng::Registry& r);
};
