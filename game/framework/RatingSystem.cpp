/*
 * Decides at each launch and at each reported event whether a rating prompt is due, with its
 * counters kept in the preferences so that they last between runs. Awake keeps one instance alive
 * across scenes; Start then works out the hours and the launch count, which TestLaunchConditions
 * compares with the limits. A rule that fires resets its own counter, and the resulting kind is
 * written to the dialogue's handler. Each launch rule also has a saved reminder flag: 0 selects
 * the first limit, 1 the reminder limit.
 */
#include "game/framework/RatingSystem.h"

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fmt/format.h"
#include "game/framework/RatingDialogueHandler.h"
#include "game/state/Keys.h"
#include "game/state/LogFormat.h"

using eng::Log;
using eng::PlayerPrefs;

eng::Ref<RatingSystem> RatingSystem::Instance;

namespace {
// Hours between a saved date text and now; a text that does not parse counts as the earliest
// representable date (year 1), which makes the hours very large.
float HoursSince(const std::string& text, eng::Clock::TimePoint now) {
  eng::Clock::TimePoint then;
  double hours;
  if (eng::Clock::Parse(text, then)) {
    hours = std::chrono::duration<double, std::ratio<3600>>(now - then).count();
  } else {
    // There are 719162 days from the start of year 1 to the start of 1970, so adding their hours
    // to the time since the epoch gives the hours since year 1. That is over 17 million hours, far
    // past the default limits.
    constexpr double kHoursYear1To1970 = 719162.0 * 24.0;
    hours = std::chrono::duration<double, std::ratio<3600>>(now.time_since_epoch()).count() + kHoursYear1To1970;
  }
  return float(hours);
}

// True, with a warning, for a saved date the clock cannot represent.
bool OutOfRange(std::string_view key, const std::string& text) {
  eng::Clock::TimePoint ignored;
  // An empty text just means nothing was saved, so it gets no warning. A text that is unreadable
  // for another reason also returns false and is left to HoursSince.
  if (text.empty() || eng::Clock::Read(text, ignored) != eng::Clock::Reading::OutOfRange) return false;
  Log::Warning(fmt::format("RatingSystem: the saved {} \"{}\" is outside the years {} to {}; treating it as never saved",
                           key, text, eng::Clock::kMinYear, eng::Clock::kMaxYear));
  return true;
}
}  // namespace

const char* RatingSystem::TypeName(RatingDialogueType t) {
  // Without a default case, compilers can warn when a new kind is not handled; the return after
  // the switch covers a value outside the enum.
  switch (t) {
    case RatingDialogueType::None: return "None";
    case RatingDialogueType::DayBased: return "DayBased";
    case RatingDialogueType::LaunchCountBased: return "LaunchCountBased";
    case RatingDialogueType::EventBaseds: return "EventBaseds";
  }
  return "None";
}

void RatingSystem::Awake() {
  // The first instance wins: a later copy, for example from a scene that is loaded again, removes
  // itself.
  if (Instance && Instance.get() != this) {
    Log::Info("Destroying" + gameObject().name);
    destroyedAtCreation_ = true;
    const std::string survivor = Instance->gameObject().name;
    // This component may be gone after the call, so only the local name is used from here on and
    // the method returns at once.
    eng::DestroyImmediate(&gameObject());
    Log::Info("Awake" + survivor);
    return;
  }
  Log::Info("Assigning Gameobject");
  // Detached first, so that the removal of a parent along with its scene cannot take this object
  // with it.
  transform().SetParent(nullptr);
  Instance = this;
  eng::DontDestroyOnLoad(gameObject());
  Log::Info(gameObject().name);
  Log::Info("Awake" + gameObject().name);
}

void RatingSystem::Start() {
  // Read once, so that both hour figures and the saved launch time refer to the same moment.
  const auto now = eng::Clock::Now();
  std::string last = PlayerPrefs::GetString(keys::LastLaunchTime);
  const std::string dayStart = PlayerPrefs::GetString(keys::DayBasedRatingTimeStart);
  Log::Info("Last Saved Time" + last);
  // A saved date past what the clock can hold (a damaged or edited save) counts as never saved:
  // the launch is a first one and the day rule starts again from now.
  if (OutOfRange(keys::LastLaunchTime, last)) last.clear();
  if (!last.empty()) {
    HoursSinceLastLaunch = HoursSince(last, now);
    if (OutOfRange(keys::DayBasedRatingTimeStart, dayStart)) {
      PlayerPrefs::SetString(keys::DayBasedRatingTimeStart, eng::Clock::Format(now));
      HoursSinceDayBasedRatingStarted = 0;
    } else {
      HoursSinceDayBasedRatingStarted = HoursSince(dayStart, now);
    }
  } else {
    Log::Info("Game Is Launching For The First Time");
    // On a first launch the day rule starts counting now, and the two hour fields keep their
    // initial values.
    PlayerPrefs::SetString(keys::DayBasedRatingTimeStart, eng::Clock::Format(now));
  }
  Log::Info("Hours Since Last Launch" + logfmt::Float(HoursSinceLastLaunch));
  Log::Info("Hours Since HoursSinceDayBasedRatingStarted" + logfmt::Float(HoursSinceDayBasedRatingStarted));
  const int launches = PlayerPrefs::GetInt(keys::LaunchedCount) + 1;
  // Saved before the conditions are tested, because a due count rule sets the saved count back to
  // 0; saving afterwards would undo that reset. With the default limit of 6, a stored 5 becomes 6
  // here and the rule is due.
  PlayerPrefs::SetInt(keys::LaunchedCount, launches);
  LaunchCount = launches;
  const RatingDialogueType t = TestLaunchConditions();
  if (t != RatingDialogueType::None) {
    Log::Info("Launch Conditions passed");
    SetDialogueType(t);
  }
  // Besides dating this launch, a stored value here is what tells the next Start that it is not
  // the first launch.
  PlayerPrefs::SetString(keys::LastLaunchTime, eng::Clock::Format(now));
}

void RatingSystem::SetDialogueType(RatingDialogueType t) {
  // With no dialogue or no handler the kind is dropped, although the callers have already reset
  // their counters by then.
  if (!RatingDialogueInstance) return;
  if (auto* h = RatingDialogueInstance->GetComponent<RatingDialogueHandler>()) h->Type = t;
}

RatingDialogueType RatingSystem::TestLaunchConditions() {
  const int d = PlayerPrefs::GetInt(keys::DayBasedRatingRemindMeLatterStarted);
  const int l = PlayerPrefs::GetInt(keys::LaunchCountRemindMeLatterStarted);
  // By default the rule is due from 4 hours with the flag at 0, and from 6 hours with the flag at
  // 1. The flag picks one limit, so the two never apply together.
  const bool timeDue = (d == 0 && HoursSinceDayBasedRatingStarted >= float(OnLaunchDayLimit)) ||
                       (d == 1 && HoursSinceDayBasedRatingStarted >= float(OnLaunchDayReminder));
  const bool countDue = (l == 0 && LaunchCount >= OnLaunchLaunchLimit) || (l == 1 && LaunchCount >= OnLaunchLaunchReminder);
  // Under AND, a rule that is due alone does not fire and its counter is not reset, so it stays
  // due while the other catches up.
  const bool fires = LaunchConditionType == ConditionType::AND ? (timeDue && countDue) : (timeDue || countDue);
  RatingDialogueType result = RatingDialogueType::None;
  if (fires) {
    if (timeDue) {
      ResetDayBasedRatingTimeStart();
      result = RatingDialogueType::DayBased;
    }
    // Tested second, so the launch count decides the kind when both are due. With the defaults, 5
    // hours and 3 launches give DayBased; 5 hours and 7 launches reset both counters and give
    // LaunchCountBased.
    if (countDue) {
      // Clears only the saved count; LaunchCount keeps this launch's number.
      ResetLaunchCount();
      result = RatingDialogueType::LaunchCountBased;
    }
  }
  Log::Info("");
  Log::Info(std::string("Testing Launch Conditions") + TypeName(result));
  return result;
}

// Counts a report under the event's own name, so that name must not match another preference key.
// Names not listed in RatingEvents are ignored. With a limit of 3, the third report resets the
// count to 0 and types the dialogue.
void RatingSystem::EventDidOccur(const std::string& eventName) {
  for (const RateEvent& e : RatingEvents) {
    if (e.RateEventName != eventName) continue;
    const int c = PlayerPrefs::GetInt(eventName) + 1;
    PlayerPrefs::SetInt(eventName, c);
    Log::Info("Events Occured " + std::to_string(c) + " Total Events To Occor " + std::to_string(e.RateEventLimit) +
              " Event Name is " + eventName);
    // The loop goes on from here, so a second entry with the same name would count the same report
    // again.
    if (c < e.RateEventLimit) continue;
    PlayerPrefs::SetInt(eventName, 0);
    Log::Info("Showing Event Based Rating Dialogue");
    if (PlayerPrefs::GetInt(keys::RatingSystemDisabled) != 1) Log::Info("Showing Event Based Rating");
    SetDialogueType(RatingDialogueType::EventBaseds);
    return;
  }
}

void RatingSystem::ResetEventWithEventName(const std::string& eventName) { PlayerPrefs::SetInt(eventName, 0); }
void RatingSystem::ResetDayBasedRatingTimeStart() {
  PlayerPrefs::SetString(keys::DayBasedRatingTimeStart, eng::Clock::Format(eng::Clock::Now()));
}
void RatingSystem::ResetLaunchCount() { PlayerPrefs::SetInt(keys::LaunchedCount, 0); }
// Moves the start to now as well as setting the flag, so the reminder limit is measured from this
// moment.
void RatingSystem::StartDayBasedRatingRemindMeLatter() {
  ResetDayBasedRatingTimeStart();
  PlayerPrefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 1);
}
// Clears only the flag, and the hours run on from the stored start; the AndReset variant also
// moves the start to now.
void RatingSystem::StopDayBasedRatingRemindMeLatter() { PlayerPrefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 0); }
void RatingSystem::StopDayBasedRatingRemindMeLatterAndReset() {
  ResetDayBasedRatingTimeStart();
  PlayerPrefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 0);
}
// Counting restarts at 0, so with the default reminder limit of 12 the rule is due again on the
// twelfth launch from here.
void RatingSystem::StartLaunchCountRemindMeLatter() {
  ResetLaunchCount();
  PlayerPrefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 1);
}
void RatingSystem::StopLaunchCountRemindMeLatter() { PlayerPrefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 0); }
void RatingSystem::StopLaunchCountRemindMeLatterAndReset() {
  ResetLaunchCount();
  PlayerPrefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 0);
}

// ---- registration ----

void RateEvent::reflect(eng::Registry& r) {
  using Self = RateEvent;
  r.RecordType<Self>("RateEvent") TRUCK_FIELDS(RateEventName, RateEventLimit);
}
TRUCK_REFLECT(RateEvent);

void StoreLink::reflect(eng::Registry& r) {
  using Self = StoreLink;
  r.RecordType<Self>("StoreLink") TRUCK_FIELDS(AppDetailsLink, PackageId);
}
TRUCK_REFLECT(StoreLink);

void RatingSystem::reflect(eng::Registry& r) {
  r.Enum<RatingDialogueType>("RatingDialogueType", {{"None", RatingDialogueType::None},
                                                    {"DayBased", RatingDialogueType::DayBased},
                                                    {"LaunchCountBased", RatingDialogueType::LaunchCountBased},
                                                    {"EventBaseds", RatingDialogueType::EventBaseds}});
  r.Enum<ConditionType>("ConditionType", {{"AND", ConditionType::AND}, {"OR", ConditionType::OR}});
  using Self = RatingSystem;
  // TestLaunchConditions is registered through a wrapper that returns the kind as an int. Calling
  // it by name has the same effects as a direct call, including the resets.
  r.Component<Self>("RatingSystem")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(OnLaunchDayLimit, OnLaunchDayReminder, OnLaunchLaunchLimit, OnLaunchLaunchReminder,
                   LaunchConditionType, RatingEvents, HoursSinceLastLaunch, HoursSinceDayBasedRatingStarted,
                   LaunchCount)
      TRUCK_STATICS(Instance)
      TRUCK_FIELDS(RatingDialogueInstance)
      TRUCK_METHODS(EventDidOccur)
      .Method<&RatingSystem::TestLaunchConditionsValue>("TestLaunchConditions")
      TRUCK_METHODS(ResetEventWithEventName, ResetDayBasedRatingTimeStart, ResetLaunchCount,
                    StartDayBasedRatingRemindMeLatter, StopDayBasedRatingRemindMeLatter,
                    StopDayBasedRatingRemindMeLatterAndReset, StartLaunchCountRemindMeLatter,
                    StopLaunchCountRemindMeLatter, StopLaunchCountRemindMeLatterAndReset);
}
TRUCK_REFLECT(RatingSystem);
