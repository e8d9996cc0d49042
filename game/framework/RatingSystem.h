#pragma once
// The rating prompt: counts launches, the hours since a reference time and reported game events,
// and types the rate-us dialogue when a condition is due. It never shows the dialogue itself.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

enum class RatingDialogueType { None = 0, DayBased = 1, LaunchCountBased = 2, EventBaseds = 3 };
enum class ConditionType { AND = 0, OR = 1 };

struct RateEvent : eng::Record {
  std::string RateEventName;  // also its preference key
  int RateEventLimit = 0;
  static void reflect(eng::Registry& r);
};

class RatingSystem : public eng::Behaviour {
 public:
  int OnLaunchDayLimit = 4;        // hours, although named in days
  int OnLaunchDayReminder = 6;
  int OnLaunchLaunchLimit = 6;
  int OnLaunchLaunchReminder = 12;
  ConditionType LaunchConditionType = ConditionType::OR;
  std::vector<RateEvent> RatingEvents;
  float HoursSinceLastLaunch = 0;
  float HoursSinceDayBasedRatingStarted = 0;
  int LaunchCount = 0;
  static eng::Ref<RatingSystem> Instance;
  eng::Ref<eng::GameObject> RatingDialogueInstance;

  void Awake() override;
  void Start() override;

  void EventDidOccur(const std::string& eventName);
  RatingDialogueType TestLaunchConditions();
  void ResetEventWithEventName(const std::string& eventName);
  void ResetDayBasedRatingTimeStart();
  void ResetLaunchCount();
  void StartDayBasedRatingRemindMeLatter();
  void StopDayBasedRatingRemindMeLatter();
  void StopDayBasedRatingRemindMeLatterAndReset();
  void StartLaunchCountRemindMeLatter();
  void StopLaunchCountRemindMeLatter();
  void StopLaunchCountRemindMeLatterAndReset();

  static const char* TypeName(RatingDialogueType t);
  static void reflect(eng::Registry& r);

 private:
  void SetDialogueType(RatingDialogueType t);
  int TestLaunchConditionsValue() { return int(TestLaunchConditions()); }
  bool destroyedAtCreation_ = false;
};

/// The store page the rate button opens: the app-details link followed by the app's package id,
/// both settings (content/resources/StoreLink.json).
struct StoreLink : eng::Record {
  std::string AppDetailsLink = "market://details?id=";
  std::string PackageId = "com.truckmissions.game";
  static void reflect(eng::Registry& r);
  std::string Url() const { return AppDetailsLink + PackageId; }
};
