#pragma once
// Process-wide values of the publisher framework's application layer (static only).
#include <string>

class TAVOApplication {
 public:
  /// How many times a main menu has come up in this run (not saved).
  static int MainMenuDisplayCount;
  /// Saves `name` under "TAVOSceneToLoadName" and loads the in-game loading scene, which loads it.
  static void LoadLevel(const std::string& name);
};
