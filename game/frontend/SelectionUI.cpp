/*
 * Builds a view of locks and stars over the level buttons once at start, and turns a press on an
 * open button into a scene load. Start copies the stored threshold into lockFrom before
 * LockedLevels compares with it; from then on the active state of each overlay is the lock record
 * that LevelBPressed reads. Levels and LevelStars are parallel lists indexed by level number from
 * 0. An accepted press runs through NextClick to Leave, which HomeClick uses as well.
 */
#include "game/frontend/SelectionUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/frontend/StarImages.h"
#include "game/state/Keys.h"

namespace {
eng::GameObject& Overlay(const eng::Ref<eng::GameObject>& level) {
  eng::Transform* t = (*level).transform().GetChild(1);
  if (!t) throw std::out_of_range((*level).Path() + " has no lock overlay (child 1)");
  return t->gameObject();
}
}  // namespace

void SelectionUI::Start() {
  (*loading).SetActive(false);
  LevelNo = eng::PlayerPrefs::GetInt(keys::LevelNo);
  lockFrom = eng::PlayerPrefs::GetInt(keys::LockFrom);
  // A nonzero stored value silences the source and 0 gives full volume.
  if (auto* source = (*aListener).gameObject().GetComponent<eng::AudioSource>())
    source->SetVolume(eng::PlayerPrefs::GetInt(keys::GameSounds) != 0 ? 0.0f : 1.0f);
  LockedLevels();
}

void SelectionUI::LockedLevels() {
  for (size_t i = 0; i < Levels.size(); ++i) {
    // With lockFrom at 2, levels 0, 1 and 2 are open and 3 is the first locked one.
    const bool locked = int(i) > lockFrom;
    Overlay(Levels[i]).SetActive(locked);
    (*LevelStars.at(i)).SetActive(!locked);
    if (!locked) StarAssignment(int(i));
  }
}

void SelectionUI::StarAssignment(int LNo) {
  const int count = eng::PlayerPrefs::GetInt(keys::Star(LNo));
  eng::Log::Info("starNum " + std::to_string(count));
  LightStars(*LevelStars.at(size_t(LNo)), count);
}

void SelectionUI::LevelBPressed(int LNo) {
  if (LNo < 0 || size_t(LNo) >= Levels.size()) return;
  if (Overlay(Levels[size_t(LNo)]).activeSelf()) {
    eng::Log::Info("Level " + std::to_string(LNo) + " Locked ");
    return;
  }
  // NextClick reads the member, not the argument, so it has to be set before that call.
  LevelNo = LNo;
  eng::PlayerPrefs::SetInt(keys::LevelNo, LNo);
  NextClick();
  eng::Log::Info("selectedlevelNo " + std::to_string(LNo));
}

void SelectionUI::Leave(const char* scene) {
  (*loading).SetActive(true);
  if ((*GameSounds).ButtonAudioSource) GameSounds->ButtonAudioSource->Play();
  eng::Engine::Current().LoadScene(scene);
}

void SelectionUI::NextClick() {
  // The level controller drives the task under "SelectedTask"; "LevelNo" alone would leave the
  // player in whatever task was chosen last.
  eng::PlayerPrefs::SetInt(keys::SelectedTask, LevelNo);
  Leave("TruckGamePlay");
}

void SelectionUI::HomeClick() { Leave("MainMenu"); }

void SelectionUI::reflect(eng::Registry& r) {
  using Self = SelectionUI;
  r.Component<Self>("SelectionUI")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(Levels, LevelStars, loading, LevelNo, lockFrom, isSelectedHoverChange, GameSounds, aListener)
      TRUCK_METHODS(LevelBPressed, NextClick, HomeClick, LockedLevels, StarAssignment);
}
TRUCK_REFLECT(SelectionUI);
