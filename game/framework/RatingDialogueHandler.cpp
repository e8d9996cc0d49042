/*
 * Slows the game while the rate-us dialogue is up and turns its buttons into rating choices. Start
 * lowers the time scale to 0.1, and each button calls DoneRating, which restores it to 1 and
 * destroys the dialogue. Type decides which of RatingSystem's reminders a button starts or stops.
 */
#include "game/framework/RatingDialogueHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

using eng::Log;
using eng::PlayerPrefs;

void RatingDialogueHandler::Start() { eng::Time::SetTimeScale(0.1f); }

void RatingDialogueHandler::DoneRating() {
  eng::Time::SetTimeScale(1);
  eng::Destroy(&gameObject());
}

void RatingDialogueHandler::OnDestroy() {
  Log::Info("Script was destroyed");
  // Covers a dialogue that goes away without a button press, such as on a scene change; the game
  // would otherwise stay at a tenth of its speed.
  DoneRating();
}

void RatingDialogueHandler::StopReminderByType() {
  RatingSystem* r = RatingSystem::Instance.get();
  if (!r) return;
  // An event-based or untyped dialogue matches neither branch, so its reminder flags stay as they
  // are.
  if (Type == RatingDialogueType::DayBased) r->StopDayBasedRatingRemindMeLatter();
  else if (Type == RatingDialogueType::LaunchCountBased) r->StopLaunchCountRemindMeLatter();
}

void RatingDialogueHandler::RateButtonPressed() {
  eng::Application::OpenURL(eng::Resources::Load<StoreLink>("StoreLink").Url());
  DoneRating();
  StopReminderByType();
  PlayerPrefs::SetInt(keys::RatingSystemDisabled, 1);
}

void RatingDialogueHandler::NotNowButtonPressed() {
  DoneRating();
  StopReminderByType();
}

void RatingDialogueHandler::RemindMeLatterButtonPressed() {
  if (RatingSystem* r = RatingSystem::Instance.get()) {
    if (Type == RatingDialogueType::LaunchCountBased) r->StartLaunchCountRemindMeLatter();
    else if (Type == RatingDialogueType::DayBased) r->StartDayBasedRatingRemindMeLatter();
    else if (Type == RatingDialogueType::EventBaseds) {
      // An event prompt belongs to neither launch rule, so both are restarted: the launch count
      // goes to 0, the day start moves to now, and both rules switch to their reminder limits.
      r->StartLaunchCountRemindMeLatter();
      r->StartDayBasedRatingRemindMeLatter();
    }
  }
  DoneRating();
}

void RatingDialogueHandler::reflect(eng::Registry& r) {
  using Self = RatingDialogueHandler;
  r.Component<Self>("RatingDialogueHandler")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(Type)
      TRUCK_METHODS(RateButtonPressed, NotNowButtonPressed, RemindMeLatterButtonPressed, DoneRating);
}
TRUCK_REFLECT(RatingDialogueHandler);
