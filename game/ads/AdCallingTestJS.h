/*
 * Gives the static placement methods of AdInitializerJS instance methods that can be registered
 * and called on a component. It holds no state, and a call only gets through once an
 * AdInitializerJS has started and set the receiving object.
 */
#pragma once
#include "game/ads/AdInitializerJS.h"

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
