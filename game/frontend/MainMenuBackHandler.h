#pragma once
// The back key (Escape, the platform's back key, the pad's B or Start) opens the exit dialogue,
// a copy of a template object, and closes it again when pressed while it is open.
#include "engine/core/GameObject.h"

class MainMenuBackHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> ExitDialogue;  // the template: an inactive object; copies are shown beside it

  void Update() override;
  /// Opens the exit dialogue (the menu's exit button).
  void GameExitButtonPressed();

  static void reflect(eng::Registry& r);

 private:
  eng::Ref<eng::GameObject> ExitDialogueInstance;  // empty once the dialogue destroyed itself

  void OpenDialogue();
};
