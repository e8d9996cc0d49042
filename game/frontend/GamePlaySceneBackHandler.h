#pragma once
// The back key (Escape, the platform's back key, the pad's B or Start) opens the exit dialogue,
// a copy of a template object, and closes it again when pressed while it is open.
#include "engine/core/GameObject.h"

class GamePlaySceneBackHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> ExitDialogue;  // the template: an inactive object; copies are shown beside it

  void Start() override;
  void Update() override;


  static void reflect(eng::Registry& r);

 private:
  eng::Ref<eng::GameObject> ExitDialogueInstance;  // empty once the dialogue destroyed itself

  void OpenDialogue();
};
