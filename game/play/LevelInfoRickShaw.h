#pragma once
// One task's data record, filled in the scene.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

struct LevelInfoRickShaw : eng::Record {
  eng::Ref<eng::Transform> RickShawPosition;  // where the vehicle starts: position and rotation
  int selectedAssetsIndex = 0;
  int selectedPassengerIndex = 0;  // carried, never read
  float LTime = 0;                 // carried, never read: timed legs take their budgets from mission objects
  int TampoIndex = 0;              // carried, never read
  bool isObjectCollection = false;
  bool isPhotoCaptured = false;
  bool isCheckpoint = false;
  std::string LevelHelpText;
  std::string ObjectiveText;
  bool IsOffroadTrack = false;
  static void reflect(eng::Registry& r);
};
