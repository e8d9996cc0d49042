#pragma once
// The start scene's loader: after the splash animation (plus a short margin) it replaces the start
// scene with the main menu. No progress display: the menu scene is small.
#include <string>

#include "engine/core/GameObject.h"

class TAVOStartLoading : public eng::Behaviour {
 public:
  std::string SceneToLoad = "MainMenu";
  float AnimationTime = 1.0f;  // seconds of splash

  void Start() override;
  void StartLoading();

  static void reflect(eng::Registry& r);
};
