/*
 * Shows the chosen task, the stars and one of two pages, and stores a new choice as soon as a task
 * is pressed. Start highlights the stored task, opens the rows through InitLockLevels and picks
 * the page with ShowPanel. SelectLevelNum moves the highlight afterwards, and LevelSelected or
 * Close hides this object and brings up the loading display or the vehicle panel. Tasks and
 * LevelStars are parallel lists, and the parts of a task button are found by child position.
 */
#include "game/frontend/TaskSelection.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "game/frontend/StarImages.h"
#include "game/state/Keys.h"

int TaskSelection::BIKEIndex = 0;

namespace {
// Throws with the object's path when the child is absent, so a wrongly built button is named in
// the message.
eng::GameObject& ChildOf(const eng::Ref<eng::GameObject>& o, int index) {
  eng::Transform* t = (*o).transform().GetChild(index);
  if (!t) throw std::out_of_range((*o).Path() + " has no child " + std::to_string(index));
  return t->gameObject();
}
}  // namespace

void TaskSelection::Start() {
  (*BusSelection).SetActive(false);
  const int selected = eng::PlayerPrefs::GetInt(keys::SelectedTask);
  for (size_t i = 0; i < Tasks.size(); ++i) ChildOf(Tasks[i], 1).SetActive(int(i) == selected);
  InitLockLevels();
  ShowPanel();
}

void TaskSelection::InitLockLevels() {
  // Every task is open on this list (docs/content.md, "Task lists"); "lockFrom" is copied but
  // not compared.
  for (size_t i = 0; i < Tasks.size(); ++i) {
    lockFrom = eng::PlayerPrefs::GetInt(keys::LockFrom);
    ChildOf(Tasks[i], 2).SetActive(true);
    ChildOf(Tasks[i], 3).SetActive(false);
    if (auto* button = (*Tasks[i]).GetComponent<eng::Button>()) button->SetInteractable(true);
    (*LevelStars.at(i)).SetActive(true);
    StarAssignment(int(i));
  }
}

// LightStars only adds yellow, so a lower count on a later call does not take the colour back.
void TaskSelection::StarAssignment(int LNo) { LightStars(*LevelStars.at(size_t(LNo)), eng::PlayerPrefs::GetInt(keys::Star(LNo))); }

void TaskSelection::ShowPanel() {
  // Stored task 9 opens the first page, 10 the second.
  const bool second = eng::PlayerPrefs::GetInt(keys::SelectedTask) > 9;
  (*SecondPanel).SetActive(second);
  (*FirstPanel).SetActive(!second);
}

void TaskSelection::SelectLevelNum(int LNum) {
  eng::PlayerPrefs::SetInt(keys::SelectedTask, LNum);
  for (size_t i = 0; i < Tasks.size(); ++i)
    if (int(i) != LNum) ChildOf(Tasks[i], 1).SetActive(false);
  // A number outside the list has cleared every highlight above and lights none here.
  if (LNum >= 0 && size_t(LNum) < Tasks.size()) {
    const bool locked = ChildOf(Tasks[size_t(LNum)], 3).activeSelf();
    ChildOf(Tasks[size_t(LNum)], 1).SetActive(!locked);
  }
}

void TaskSelection::LevelSelected() {
  (*GameSounds).SendMessage("ButtonClick");
  (*BlackOut).SetActive(true);
  (*LoadingSpin).SetActive(true);
  gameObject().SetActive(false);
}

void TaskSelection::Close() {
  (*GameSounds).SendMessage("ButtonClick");
  (*BlackOut).SetActive(true);
  gameObject().SetActive(false);
  (*BusSelection).SetActive(true);
}

// Turns the page only; the stored task is unchanged, so ShowPanel would return to the page of that
// task.
void TaskSelection::NextClick() {
  (*SecondPanel).SetActive(true);
  (*FirstPanel).SetActive(false);
}

void TaskSelection::PrevClick() {
  (*SecondPanel).SetActive(false);
  (*FirstPanel).SetActive(true);
}

// Grows the button by a tenth in width and height; at() throws for a number outside the list.
void TaskSelection::OnPointerEnterCalled(int num) { (*Tasks.at(size_t(num))).transform().SetLocalScale({1.1f, 1.1f, 1.0f}); }

void TaskSelection::OnPointerExitCalled(int num) { (*Tasks.at(size_t(num))).transform().SetLocalScale({1.0f, 1.0f, 1.0f}); }

void TaskSelection::reflect(eng::Registry& r) {
  using Self = TaskSelection;
  r.Component<Self>("TaskSelection")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(BlackOut, BusSelection, TotalCoins, totalCoinsCount, Tasks, lockFrom, LoadingSpin, LevelStars,
                   GameSounds, SecondPanel, FirstPanel)
      TRUCK_STATICS(BIKEIndex)
      TRUCK_METHODS(SelectLevelNum, LevelSelected, Close, NextClick, PrevClick, OnPointerEnterCalled,
                    OnPointerExitCalled, InitLockLevels, StarAssignment, ShowPanel);
}
TRUCK_REFLECT(TaskSelection);
