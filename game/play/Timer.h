#pragma once
// The countdown of a timed leg: 60 units per second of game time, removed 7 at a tick; shows the
// remaining time every frame, flashes a hurry warning shortly before the end, and sends
// "TimesUp" to the level controller when the budget is used up.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class Timer : public eng::Behaviour {
 public:
  float MaxTime = 0;
  float CurrentTime = 0;         // timer units (1/60 s of game time)
  float CurrentTimeSeconds = 0;
  std::string formatedTime;
  eng::Ref<eng::Text> TimerText;
  eng::Ref<eng::GameObject> gController;
  eng::Ref<eng::GameObject> HurryText;
  bool isHurry = false;
  bool isRunning = false;
  bool isCheckPointFormat = false;

  void Start() override;
  void Update() override;

  void InitHuury();
  void StartTimer(float startTime);
  void TimerTickMS();
  void TimeOver();
  void StopTimer();
  void PauseTimer();
  void ResumeTimer();
  void ResetTimer();
  void HideHurry();
  /// The display text of CurrentTime; runs the hurry check.
  std::string GetTImeValueFormated();

  /// The two- or three-field text for a value in timer units (exposed for tests and the HUD).
  static std::string Format(float units, bool threeFields);

  static void reflect(eng::Registry& r);

 private:
  float Interval = 7;
  float TickPeriod() const { return Interval / 60.0f; }
};
