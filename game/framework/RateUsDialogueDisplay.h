#pragma once
// The main menu's rate-us button logic: when a main menu comes up, shows the rate-us dialogue on
// the first display of the run and on every positive multiple of 3, then counts the display.
#include "engine/core/GameObject.h"

class RateUsDialogueDisplay : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Dialogue;  // found by the name "RateUsDialogue" when not set
  void Start() override;
  /// True for the display counts on which the dialogue shows: 1 and 3, 6, 9, ...
  static bool ShowsOn(int displayCount) { return displayCount == 1 || (displayCount > 0 && displayCount % 3 == 0); }
  static void reflect(eng::Registry& r);
};
