#include "game/play/Timer.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/state/Labels.h"

namespace {
// At least two digits, with the sign in front: -5 gives "-05".
std::string D2(long long v) {
  std::string digits = std::to_string(std::llabs(v));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}
}  // namespace

std::string Timer::Format(float units, bool threeFields) {
  // The value is read as a duration of that many seconds: its hours, minutes and seconds
  // components (days dropped, milliseconds rounded to the nearest). Since a unit is 1/60 s of
  // countdown, "hours" are the minutes left and "minutes" the seconds within that minute.
  const long long ms = std::llround(double(units) * 1000.0);
  const long long total = ms / 1000;  // toward zero, as duration components are
  const long long hours = (total / 3600) % 24;
  const long long minutes = (total / 60) % 60;
  const long long seconds = total % 60;
  return threeFields ? D2(hours) + ":" + D2(minutes) + ":" + D2(seconds) : D2(hours) + ":" + D2(minutes);
}

void Timer::Start() {
  if (HurryText) HurryText->SetActive(false);
  StopTimer();
  isHurry = true;
  Invoke("InitHuury", 5);
}

void Timer::InitHuury() { isHurry = false; }

void Timer::Update() {
  CurrentTimeSeconds = CurrentTime / 60.0f;
  if (!isRunning) {
    SetLabel(TimerText, "-- : --");
    return;
  }
  formatedTime = GetTImeValueFormated();
  SetLabel(TimerText, GetTImeValueFormated());
}

void Timer::StartTimer(float startTime) {
  if (isRunning) CancelInvoke("TimerTickMS");
  InvokeRepeating("TimerTickMS", TickPeriod(), TickPeriod());
  isRunning = true;
  CurrentTime = startTime;
  SetLabel(TimerText, GetTImeValueFormated());
}

void Timer::TimerTickMS() {
  CurrentTime -= Interval;
  TimeOver();
}

void Timer::TimeOver() {
  if (CurrentTime > 0) return;
  eng::Log::Info("Time's Up . . . . .. . . . .  .");
  CancelInvoke("TimerTickMS");
  (*gController).SendMessage("TimesUp");  // the running flag stays set: the display keeps the last value
}

void Timer::StopTimer() {
  if (!isRunning) return;
  isRunning = false;
  CancelInvoke("TimerTickMS");
}

void Timer::PauseTimer() { StopTimer(); }

void Timer::ResumeTimer() {
  if (isRunning) return;
  InvokeRepeating("TimerTickMS", TickPeriod(), TickPeriod());
  isRunning = true;
}

void Timer::ResetTimer() { CurrentTime = MaxTime; }

void Timer::HideHurry() {
  if (HurryText) HurryText->SetActive(false);
  isHurry = false;
}

std::string Timer::GetTImeValueFormated() {
  std::string text = Format(CurrentTime, isCheckPointFormat);
  if (CurrentTime > 650 && CurrentTime <= 700 && !isHurry) {
    isHurry = true;
    if (HurryText) HurryText->SetActive(true);
    Invoke("HideHurry", 5);
  } else if (CurrentTime > 700 && isHurry) {
    HideHurry();
  }
  return text;
}

void Timer::reflect(eng::Registry& r) {
  using Self = Timer;
  r.Component<Self>("Timer")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(MaxTime, CurrentTime, CurrentTimeSeconds, Interval, formatedTime, TimerText, gController,
                   HurryText, isHurry, isRunning, isCheckPointFormat)
      TRUCK_METHODS(InitHuury, StartTimer, TimerTickMS, TimeOver, StopTimer, PauseTimer, ResumeTimer, ResetTimer,
                    HideHurry, GetTImeValueFormated);
}
TRUCK_REFLECT(Timer);
