#pragma once
#include "game/framework/RatingSystem.h"

/// On the rate-us dialogue: its kind, set by the rating prompt, and its buttons.
class RatingDialogueHandler : public eng::Behaviour {
 public:
  RatingDialogueType Type = RatingDialogueType::None;

  void Start() override;
  void OnDestroy() override;
  void RateButtonPressed();
  void NotNowButtonPressed();
  void RemindMeLatterButtonPressed();
  void DoneRating();

  static void reflect(eng::Registry& r);

 private:
  void StopReminderByType();
};
