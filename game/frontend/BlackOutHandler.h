#pragma once
// The black-out overlay shown between panels; its animation events end it and show or hide the
// task objective (not in free drive), slowing the game while the objective is up.
#include "engine/core/GameObject.h"

class BlackOutHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Objective;  // may be empty
  eng::Ref<eng::GameObject> Image;      // may be empty

  void HideBO();
  void ShowO();
  void HideO();
  void ShowBOImge();

  static void reflect(eng::Registry& r);
};
