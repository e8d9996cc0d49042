#pragma once
// One tutorial step, edited as an entry of TutotialManager.Tutorial: its panel and the wait
// before the panel is shown.
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

struct TutorialHelp : eng::Record {
  eng::Ref<eng::GameObject> HelpGO;
  float Delay = 0;

  static void reflect(eng::Registry& r);
};
