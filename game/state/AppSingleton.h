#pragma once
#include "engine/core/GameObject.h"

/// A scene-persistent single instance: the first survives scene loads, later ones remove themselves.
class AppSingleton : public eng::Behaviour {
 public:
  static eng::Ref<AppSingleton> instance;
  /// The live instance; finds one in the loaded scenes, or creates an object named "AppSingleton".
  static AppSingleton* Instance();
  void Awake() override;
  static void reflect(eng::Registry& r);
};
