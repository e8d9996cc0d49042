#pragma once
// The numbered level list: ten level buttons, of which levels two to ten open one by one as
// their saved flags turn 1; a locked button keeps its lock icon and does not react.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"

class LevelLockManager : public eng::Behaviour {
 public:
  eng::Ref<eng::Scrollbar> viewSlider;
  float slideValue = 0;
  std::vector<eng::Ref<eng::GameObject>> buttons;  // levels two to ten; child 0 is the lock icon

  /// The saved flag keys of levels two to ten, in order ("levelThere" is level three).
  static const std::array<const char*, 9> kLevelKeys;

  void Awake() override;
  void Start() override;
  void startLevel(int levelNumber);
  void backToMain();
  void moveLeft();
  void moveRight();

  static void reflect(eng::Registry& r);

 private:
  void lockUnlock();

  int levelTwo = 0, levelThere = 0, levelFour = 0, levelFive = 0, levelSix = 0, levelSeven = 0, levelEight = 0,
      levelNine = 0, levelTen = 0;
  std::vector<int> levelLocks = std::vector<int>(9, 0);
};
