#pragma once
// The numbered play scene's setup: keeps only the current level's objects and map and puts the
// player at that level's start. The current level travels between scenes in `currentLevel`.
#include <vector>

#include "engine/core/GameObject.h"

class PlayerPositionManager : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> playerPositions;
  std::vector<eng::Ref<eng::GameObject>> levelItems;
  std::vector<eng::Ref<eng::GameObject>> maps;
  eng::Ref<eng::GameObject> playerHolder;
  /// The level being played; lives for the process, never saved.
  static int currentLevel;

  void Start() override;

  static void reflect(eng::Registry& r);

 private:
  int num = 0;  // kept as the scene has it; nothing reads it
};
