#pragma once
// Shows one of three loading hints, drawn at random on the first frame.
#include "engine/core/GameObject.h"

class LoadingHelpHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Help1;
  eng::Ref<eng::GameObject> Help2;
  eng::Ref<eng::GameObject> Help3;

  void Start() override;
  static void reflect(eng::Registry& r);
};
