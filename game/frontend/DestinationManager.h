#pragma once
// The numbered play scene's destination: the arrival of an object tagged `Tag`, by collision or
// trigger, completes the level.
#include <string>

#include "engine/core/GameObject.h"
#include "game/frontend/GameManager.h"

class DestinationManager : public eng::Behaviour {
 public:
  std::string Tag;

  void Start() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;

  static void reflect(eng::Registry& r);

 private:
  void Arrived(eng::GameObject& who, const char* line);
  eng::Ref<GameManager> mGameManager;
};
