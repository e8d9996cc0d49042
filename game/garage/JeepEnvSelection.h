#pragma once
// The environment dialogue of the main menu: green or snow, then the task list (or, in free
// drive, the loading panel). Which button was pressed is not recorded.
#include "engine/core/GameObject.h"

class JeepEnvSelection : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> SelectionScene;
  eng::Ref<eng::GameObject> LoadingSpine;

  void Start() override;
  void GreenEnvSelectButtonOnClick();
  void SnowEnvSelectButtonOnClick();
  void CloseDialogue();

  static void reflect(eng::Registry& r);

 private:
  void MoveOn();
};
