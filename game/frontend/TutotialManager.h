#pragma once
// A tutorial of ordered steps: each step's panel is shown after its own delay and stays until its
// confirm button is pressed. The next step's index is saved under "HelpToShow", so a confirmed
// step never comes back and an interrupted tutorial resumes where it stopped.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/frontend/TutorialHelp.h"

class TutotialManager : public eng::Behaviour {
 public:
  std::vector<TutorialHelp> Tutorial;
  int CurrentHelpToShowShownIndex = 0;
  bool EnableTutorial = false;
  eng::Ref<eng::GameObject> TutorialUIParent;

  void Start() override;
  void ScheduleHelpWithIndex(int ind);
  void ShowHelp();
  void TutorialHelpDidCompleted(int ind);

  static void reflect(eng::Registry& r);
};
