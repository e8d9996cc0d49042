#pragma once
// A label that shows "Level " and the number saved under "SelectedLevel".
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class RefreshLevelNoOnStart : public eng::Behaviour {
 public:
  std::string LevelPrefix = "Level ";

  void Start() override;

  static void reflect(eng::Registry& r);

 private:
  eng::Ref<eng::Text> Label;
};
