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

/// Test buttons: each method calls the relay's static method of the same name.
class AdCallingTestJS : public eng::Behaviour {
 public:
  void ShowStartButtonPressAdd() { AdInitializerJS::ShowStartButtonPressAdd(); }
  void ShowGamePlayStartAdd() { AdInitializerJS::ShowGamePlayStartAdd(); }
  void ShowGamePausedAdd() { AdInitializerJS::ShowGamePausedAdd(); }
  void ShowGameCompleteScreenAdd() { AdInitializerJS::ShowGameCompleteScreenAdd(); }
  void ShowGameFaillScreenAdd() { AdInitializerJS::ShowGameFaillScreenAdd(); }
  void ShowBackToMainMenuScreenAdd() { AdInitializerJS::ShowBackToMainMenuScreenAdd(); }
  void ShowSelectionScreenEntredAd() { AdInitializerJS::ShowSelectionScreenEntredAd(); }
  void ShowGameStartedAdd() { AdInitializerJS::ShowGameStartedAdd(); }
  static void reflect(eng::Registry& r);
};
