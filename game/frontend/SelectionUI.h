#pragma once
// The task list of the separate "LevelSelection" scene: tasks above "lockFrom" are locked (lock
// overlay shown, no stars); an open task is saved under "LevelNo" and its scene is loaded.
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "game/state/SoundController.h"

class SelectionUI : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> Levels;  // per level button: child 1 the lock overlay
  std::vector<eng::Ref<eng::GameObject>> LevelStars;
  eng::Ref<eng::GameObject> loading;
  int LevelNo = 0;
  int lockFrom = 0;
  bool isSelectedHoverChange = false;
  eng::Ref<SoundController> GameSounds;
  eng::Ref<eng::AudioListener> aListener;

  void Start() override;

  void LevelBPressed(int LNo);
  void NextClick();
  void HomeClick();
  void LockedLevels();
  void StarAssignment(int LNo);

  static void reflect(eng::Registry& r);

 private:
  void Leave(const char* scene);
};
