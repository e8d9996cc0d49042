#pragma once
// The mission screen: one mission panel and its text per level; levels above "UnlockedLevels"
// are dimmed and marked locked; the level on show is saved under "SelectedLevel".
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class SelectionSceneHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> MissionsGO;
  eng::Ref<eng::GameObject> ButtonsGO;
  std::vector<eng::Ref<eng::GameObject>> LevelMissions;  // filled from MissionsGO's children
  std::vector<eng::Ref<eng::GameObject>> Buttons;        // filled from ButtonsGO's children
  std::vector<eng::Ref<eng::GameObject>> ButtonLocks;    // child 0 of each button
  eng::Ref<eng::GameObject> PlayButton;
  std::vector<std::string> LevelMissionTexts;
  eng::Ref<eng::Text> LevelMissionLabel;
  eng::Ref<eng::GameObject> LockText;

  void Start() override;

  void SelectLevelNo(int lNo);
  void LevelDidSelected(int lNo);
  void NextButtonPressed();
  void BackButtonPressed();

  static void reflect(eng::Registry& r);

 private:
  int SelectedLevelNo = 1;
};
