/*
 * Start rebuilds parallel lists from the children of two scene objects, so child order is the
 * level number, counted from 0. SelectLevelNo then hides the panel last shown, shows the new one
 * and derives its lock state from the saved progress. SelectedLevelNo carries the choice between
 * calls until NextButtonPressed saves it.
 */
#include "game/frontend/SelectionSceneHandler.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"
#include "game/state/Keys.h"

namespace {
const eng::Color kDimmedPanel{1.0f, 1.0f, 1.0f, 0.19607843f};
const eng::Color kDimmedLabel{1.0f, 1.0f, 1.0f, 0.078431375f};
const eng::Color kWhite{1.0f};

std::vector<eng::Ref<eng::GameObject>> ChildrenOf(eng::GameObject& o) {
  std::vector<eng::Ref<eng::GameObject>> out;
  for (int i = 0; i < o.transform().childCount(); ++i) out.emplace_back(&o.transform().GetChild(i)->gameObject());
  return out;
}
}  // namespace

void SelectionSceneHandler::Start() {
  LevelMissions = ChildrenOf(*MissionsGO);
  for (auto& m : LevelMissions) m->SetActive(false);
  Buttons = ChildrenOf(*ButtonsGO);
  ButtonLocks.clear();
  // The lock must be the first child of its button. The list is emptied beforehand so that its
  // indices keep matching Buttons.
  for (auto& b : Buttons) ButtonLocks.emplace_back(&(*b).transform().GetChild(0)->gameObject());
  const int unlocked = eng::PlayerPrefs::GetInt(keys::UnlockedLevels);
  for (size_t i = 0; i < Buttons.size(); ++i) {
    // The saved number is the highest open index: with 2 saved, levels 0 to 2 are open and 3
    // onwards are locked.
    const bool locked = int(i) > unlocked;
    (*ButtonLocks[i]).SetActive(locked);
    if (locked)
      if (auto* image = (*LevelMissions.at(i)).GetComponent<eng::Image>()) image->color = kDimmedPanel;
  }
  SelectLevelNo(0);
}

// The number must be valid for both LevelMissions and LevelMissionTexts, as at() throws otherwise;
// a negative one turns into a huge index in the cast and throws too.
void SelectionSceneHandler::SelectLevelNo(int lNo) {
  // The range test covers the first call, when SelectedLevelNo may still be its initial 1 and the
  // list may hold a single panel.
  if (SelectedLevelNo >= 0 && size_t(SelectedLevelNo) < LevelMissions.size())
    (*LevelMissions[size_t(SelectedLevelNo)]).SetActive(false);
  SelectedLevelNo = lNo;
  (*LevelMissions.at(size_t(lNo))).SetActive(true);
  const bool locked = eng::PlayerPrefs::GetInt(keys::UnlockedLevels) < lNo;
  (*LevelMissionLabel).color = locked ? kDimmedLabel : kWhite;
  (*LockText).SetActive(locked);
  LevelMissionLabel->text = LevelMissionTexts.at(size_t(lNo));
}

void SelectionSceneHandler::LevelDidSelected(int lNo) { SelectLevelNo(lNo); }

void SelectionSceneHandler::NextButtonPressed() { eng::PlayerPrefs::SetInt(keys::SelectedLevel, SelectedLevelNo); }

void SelectionSceneHandler::BackButtonPressed() {}

void SelectionSceneHandler::reflect(eng::Registry& r) {
  using Self = SelectionSceneHandler;
  r.Component<Self>("SelectionSceneHandler")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(SelectedLevelNo, MissionsGO, ButtonsGO, LevelMissions, Buttons, ButtonLocks, PlayButton,
                   LevelMissionTexts, LevelMissionLabel, LockText)
      TRUCK_METHODS(SelectLevelNo, LevelDidSelected, NextButtonPressed, BackButtonPressed);
}
TRUCK_REFLECT(SelectionSceneHandler);
