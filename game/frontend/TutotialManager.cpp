/*
 * Leads through the steps one by one in a cycle of schedule, show and confirm.
 * ScheduleHelpWithIndex notes the step and starts its delay, ShowHelp reads the noted index when
 * the delay is over, and TutorialHelpDidCompleted hides the panel and schedules the next.
 */
#include "game/frontend/TutotialManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void TutotialManager::Start() {
  if (!EnableTutorial) {
    Show(TutorialUIParent, false);
    return;
  }
  Show(TutorialUIParent, true);
  for (const TutorialHelp& step : Tutorial) Show(step.HelpGO, false);
  ScheduleHelpWithIndex(eng::PlayerPrefs::GetInt("HelpToShow", 0));
}

void TutotialManager::ScheduleHelpWithIndex(int ind) {
  // A negative stored index is outside the steps as much as one past the end: nothing to show.
  if (ind < 0 || ind >= int(Tutorial.size())) return;
  CurrentHelpToShowShownIndex = ind;
  Invoke("ShowHelp", Tutorial[size_t(ind)].Delay);
}

void TutotialManager::ShowHelp() {
  const int i = CurrentHelpToShowShownIndex;
  if (i >= 0 && i < int(Tutorial.size())) Show(Tutorial[size_t(i)].HelpGO, true);
}

void TutotialManager::TutorialHelpDidCompleted(int ind) {
  // Only the current step can be confirmed, so a second press for the same step cannot skip one.
  if (ind != CurrentHelpToShowShownIndex || ind < 0 || ind >= int(Tutorial.size())) return;
  Show(Tutorial[size_t(ind)].HelpGO, false);
  ++CurrentHelpToShowShownIndex;
  eng::PlayerPrefs::SetInt("HelpToShow", CurrentHelpToShowShownIndex);
  // With three steps, confirming step 2 stores 3, and the range check in ScheduleHelpWithIndex
  // then ends the cycle.
  ScheduleHelpWithIndex(CurrentHelpToShowShownIndex);
}

void TutotialManager::reflect(eng::Registry& r) {
  using Self = TutotialManager;
  r.Component<Self>("TutotialManager").Base<eng::Behaviour>()
      TRUCK_FIELDS(Tutorial, CurrentHelpToShowShownIndex, EnableTutorial, TutorialUIParent)
      TRUCK_METHODS(ScheduleHelpWithIndex, ShowHelp, TutorialHelpDidCompleted);
}
TRUCK_REFLECT(TutotialManager);
