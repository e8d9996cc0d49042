#pragma once
// The relay in front of the ad layer: static placement methods that forward the request as a
// message to the relay's object, where AdInitializer answers it.
#include "engine/core/GameObject.h"

class AdInitializerJS : public eng::Behaviour {
 public:
  /// The object that receives the relay's messages: the last relay that started (kept across scenes).
  static eng::Ref<eng::GameObject> CurrentgameObject;

  void Start() override;

  static void ShowStartButtonPressAdd();
  static void ShowGamePlayStartAdd();
  static void ShowGamePausedAdd();
  static void ShowGameCompleteScreenAdd();
  static void ShowGameFaillScreenAdd();
  static void ShowBackToMainMenuScreenAdd();
  static void ShowSelectionScreenEntredAd();
  static void ShowGameStartedAdd();

  static void reflect(eng::Registry& r);

 private:
  static void Relay(const char* message);
};
