#pragma once
// The shared gameplay settings, a record (content/resources/GameplaySettings.json; defaults when absent).
#include <string>

#include "engine/reflect/Registry.h"

struct SharedGameplaySettings : eng::Record {
  std::string MainMenuSceneName = "MainMenu";

  static void reflect(eng::Registry& r);
};
