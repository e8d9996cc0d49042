#pragma once
// A police car chasing in a straight line: 0.5 s after its first frame it takes the first child
// of `jeep` as its target, closes in at `speed` while farther than 4 units, stops its navigation
// agent inside 3.5, and fails the task when the player's vehicle enters its trigger.
#include "engine/core/GameObject.h"
#include "engine/vehicle/NavMeshAgent.h"

class PoliceCarNavMesh : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> jeep;
  eng::Ref<eng::NavMeshAgent> Agent;
 private:
  eng::Ref<eng::Transform> target;
 public:
  float speed = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void SetTarget();

  static void reflect(eng::Registry& r);
};
