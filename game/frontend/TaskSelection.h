#pragma once
// The task list of the main path: two pages of task buttons (0 to 9, then 10 and up) with their
// best stars; the chosen task is saved under "SelectedTask" and the loading panel takes over.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class TaskSelection : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> BlackOut;
  eng::Ref<eng::GameObject> BusSelection;  // the showroom panel
  static int BIKEIndex;
  eng::Ref<eng::Text> TotalCoins;
  // Per task button: child 1 the highlight, child 2 the unlocked face, child 3 the lock overlay.
  std::vector<eng::Ref<eng::GameObject>> Tasks;
  eng::Ref<eng::GameObject> LoadingSpin;
  std::vector<eng::Ref<eng::GameObject>> LevelStars;  // per task: the star images are its first three children
  eng::Ref<eng::GameObject> GameSounds;
  eng::Ref<eng::GameObject> SecondPanel;
  eng::Ref<eng::GameObject> FirstPanel;

  void Start() override;

  void SelectLevelNum(int LNum);
  void LevelSelected();
  void Close();
  void NextClick();
  void PrevClick();
  void OnPointerEnterCalled(int num);
  void OnPointerExitCalled(int num);
  void InitLockLevels();
  void StarAssignment(int LNo);

  static void reflect(eng::Registry& r);

 private:
  int totalCoinsCount = 0;
  int lockFrom = 0;

  void ShowPanel();
};
