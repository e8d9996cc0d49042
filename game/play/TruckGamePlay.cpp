/*
 * Runs one play of a task, from scene start to result panel. Start reads the saved task, vehicle
 * and mode, keeps only the chosen vehicle, puts it in place and hands it to the camera. LevelNo,
 * SelectedLevelInfo and SelectedRickShaw are set there, and the later steps depend on them. During
 * play the target count only falls, and outcome messages such as the timer's "TimesUp" open a
 * panel and slow game time almost to a stop. A success first settles stars and coins, then the
 * progress marker and the panel. The resume, restart, next and home buttons bring the time scale
 * back to 1.
 */
#include "game/play/TruckGamePlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializerJS.h"
#include "game/driving/DrivenVehicle.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"
#include "game/state/LogFormat.h"

using eng::Log;
using eng::PlayerPrefs;

namespace {
// Dereferences without a test, so callers check optional references such as targetController
// first.
void Show(const eng::Ref<eng::GameObject>& o, bool shown) { (*o).SetActive(shown); }
}  // namespace

// ---- start-up ----

void TruckGamePlay::Awake() { InitJeep(); }

// Called from Awake, before Start, so that InitLevels can afterwards turn on just the panels whose
// flags the task has set.
void TruckGamePlay::InitJeep() {
  Show(ObjectTarget, false);
  Show(PhotoTarget, false);
  Show(CheckPointTarget, false);
}

void TruckGamePlay::Start() {
  Show(flash, false);
  Show(help, false);
  // Zero-based index into both TLevels and Levels.
  LevelNo = PlayerPrefs::GetInt(keys::SelectedTask);
  Log::Info("colour selected is " + std::to_string(PlayerPrefs::GetInt(keys::JeepColour)));
  isFreeMode = PlayerPrefs::GetInt(keys::FreeMode) == 1;
  earnedCoinCount = 0;
  Show(loading, false);
  isArrowControll = true;
  Show(Arrow, false);
  Show(Steering, false);
  Show(ArrowIcon, true);
  Show(SteeringIcon, false);
  if (targetController) Show(targetController, false);
  if (fLevelTCollider) {
    Show(fLevelTCollider, false);
    if (LevelNo == 0) Show(fLevelTCollider, true);
  }
  InitValues();
  Show(HelpTextController, true);
  // Free drive skips InitLevels, so SelectedLevelInfo stays empty and InitRickShaw leaves the
  // vehicle unplaced; InitFreeModeRickShaw then picks a spawn point. In a task InitLevels has to
  // come first, because InitRickShaw reads the start pose from SelectedLevelInfo.
  if (isFreeMode) {
    InitRickShaw();
    InitFreeModeRickShaw();
  } else {
    InitLevels();
    intEnvironment();
    InitRickShaw();
  }
  Show(timerControler, false);
  Show(pakingController, false);
  // inithelp tests the same key again when it fires, since the camera button may have ended the
  // help during the ten seconds.
  if (PlayerPrefs::GetInt(keys::FirstTimeHelp) == 0) Invoke("inithelp", 10);
  // Comes after the vehicle set-up because it dereferences SelectedRickShaw.
  InitCameraSel();
}

void TruckGamePlay::InitValues() {
  Show(TimesUpController, false);
  Show(OutOfFuelController, false);
  Show(GameOverController, false);
  Show(GameCompleteController, false);
  Show(PausedController, false);
  isRickShawDriveModeEnabled = false;
}

// Destroyed entries are set to null but not erased, so indices keep their meaning: with four
// entries and LevelNo 2, entries 0, 1 and 3 become null and entry 2 is activated.
void TruckGamePlay::ManageLevels() {
  for (size_t i = 0; i < TLevels.size(); ++i) {
    if (int(i) == LevelNo) {
      if (TLevels[i]) TLevels[i]->SetActive(true);
    } else {
      if (TLevels[i]) eng::Destroy(TLevels[i].get());
      TLevels[i] = nullptr;
    }
  }
}

void TruckGamePlay::InitLevels() {
  ManageLevels();
  // Takes a copy of the entry. An index outside Levels, including a negative one after the cast to
  // size_t, throws from at().
  SelectedLevelInfo = Levels.at(size_t(LevelNo));
  SetLabel(ObjectiveText, SelectedLevelInfo->LevelHelpText);
  SetLabel(MainObjectiveText, SelectedLevelInfo->ObjectiveText);
  // The three flags are tested independently, so one task can show several target panels at once.
  if (SelectedLevelInfo->isObjectCollection) {
    Show(ObjectTarget, true);
    Invoke("StartObjectTargetTimer", 2);
    Log::Info("StartTimer");
  }
  if (SelectedLevelInfo->isPhotoCaptured) Show(PhotoTarget, true);
  if (SelectedLevelInfo->isCheckpoint) {
    Show(CheckPointTarget, true);
    Invoke("StartCheckPointTargetTimer", 2);
  }
}

void TruckGamePlay::intEnvironment() {
  SelectedLevelInfo = Levels.at(size_t(LevelNo));
  // One environment is on and the other off, and the camera object moves to the matching point:
  // Environmen2CamPos for off-road, Environmen1CamPos for the hilly one.
  if (SelectedLevelInfo->IsOffroadTrack) {
    Show(OffroadTrack, true);
    Show(HillyEnv, false);
    (*cameraSelection).transform().SetPosition((*Environmen2CamPos).GetPosition());
  } else {
    Show(OffroadTrack, false);
    Show(HillyEnv, true);
    (*cameraSelection).transform().SetPosition((*Environmen1CamPos).GetPosition());
  }
}

void TruckGamePlay::InitRickShaw() {
  for (size_t i = 0; i < RickShaws.size(); ++i) {
    const int saved = PlayerPrefs::GetInt(keys::SelectedVehicle);  // read afresh for each entry
    // The saved index must lie within RickShaws, because SelectedRickShaw is assigned only by the
    // matching entry and later steps dereference it.
    if (int(i) != saved) {
      if (RickShaws[i]) eng::Destroy(RickShaws[i].get());
      RickShaws[i] = nullptr;
      continue;
    }
    // False only for vehicle 0. That vehicle gets three stars whatever its count, and its target
    // counter is hidden.
    isCargoAuto = i != 0;
    Show(RickShaws[i], true);
    SelectedRickShaw = RickShaws[i];
    if (!isFreeMode) {
      const eng::Transform& start = *SelectedLevelInfo->RickShawPosition;
      SelectedRickShaw->transform().SetPositionAndRotation(start.GetPosition(), start.GetRotation());
    }
  }
}

void TruckGamePlay::InitFreeModeRickShaw() {
  for (size_t i = 0; i < RickShaws.size(); ++i) {
    // InitRickShaw has already nulled the other entries by now, hence the null test before
    // Destroy.
    if (int(i) == PlayerPrefs::GetInt(keys::SelectedVehicle)) {
      Show(RickShaws[i], true);
      SelectedRickShaw = RickShaws[i];
      // FreePositions needs an entry for each index the draw can return, since at() throws past
      // the end.
      const int spawn = eng::Random::Range(0, 10);
      const eng::Transform& at = (*FreePositions.at(size_t(spawn))).transform();
      SelectedRickShaw->transform().SetPositionAndRotation(at.GetPosition(), at.GetRotation());
    } else {
      if (RickShaws[i]) eng::Destroy(RickShaws[i].get());
      RickShaws[i] = nullptr;
    }
  }
}

void TruckGamePlay::InitCameraSel() {
  // With a hand-over in the scene the chosen vehicle is put in play through it, which also tells the camera.
  if (auto* driven = gameObject().GetComponent<DrivenVehicle>()) {
    // A camera already set on the hand-over is kept; cameraSelection only fills an empty one.
    if (!driven->Camera) driven->Camera = cameraSelection;
    driven->DriveVehicle(&*SelectedRickShaw);
    return;
  }
  (*cameraSelection).SendMessage("SelectedCamera", eng::Value(eng::Ref<eng::Component>(&(*SelectedRickShaw).transform())));
}

void TruckGamePlay::ToVehicleInPlay(const char* message) {
  // A hand-over in the scene decides alone, even when it holds no vehicle. SelectedRickShaw gets
  // the message only in scenes without one.
  if (DrivenVehicle* driven = DrivenVehicle::InScene()) {
    if (driven->Vehicle) driven->Vehicle->SendMessage(message);  // on foot the driving buttons reach nothing
    return;
  }
  (*SelectedRickShaw).SendMessage(message);
}

// ---- HUD ----

void TruckGamePlay::TgleGear() { ToVehicleInPlay("ToggleGear"); }
void TruckGamePlay::RacePressed() { ToVehicleInPlay("RaceDidPressed"); }
void TruckGamePlay::RaceUnPressed() { ToVehicleInPlay("RaceDidUnPressed"); }

void TruckGamePlay::CameraSwitch() {
  // The first camera press closes the help for good: the help checks compare with 0, so the stored
  // 11 stops it from appearing again.
  if (PlayerPrefs::GetInt(keys::FirstTimeHelp) == 0) {
    Show(help, false);
    PlayerPrefs::SetInt(keys::FirstTimeHelp, 11);
  }
  Log::Info("Camera Click");
}

void TruckGamePlay::ControllSwitch() {
  // Start sets the flag to true but hides both control sets, so the first click takes this branch
  // and shows Steering. In both branches the visible icon belongs to the set that is not shown.
  if (isArrowControll) {
    Show(Arrow, false);
    Show(Steering, true);
    Show(ArrowIcon, true);
    Show(SteeringIcon, false);
    isArrowControll = false;
  } else {
    Show(Arrow, true);
    Show(Steering, false);
    Show(ArrowIcon, false);
    Show(SteeringIcon, true);
    isArrowControll = true;
  }
}

void TruckGamePlay::inithelp() {
  if (PlayerPrefs::GetInt(keys::FirstTimeHelp) == 0) Show(help, true);
}

void TruckGamePlay::ShowTargetCount() {
  SetLabel(TargetText, std::to_string(currenttarget) + " / " + std::to_string(maxtarget));
}

// The first child of the vehicle holds the cargo groups. Only the group at the task's index stays
// active, and its child count becomes both the total and the current count: a group of six shows
// "6 / 6".
void TruckGamePlay::initRickShawAssets() {
  eng::Transform* groups = (*SelectedRickShaw).transform().GetChild(0);
  // SelectedLevelInfo is empty in free drive, so the index is then read from Levels directly.
  const int chosen = SelectedLevelInfo ? SelectedLevelInfo->selectedAssetsIndex : Levels.at(size_t(LevelNo)).selectedAssetsIndex;
  if (groups) {
    for (int k = 0; k < groups->childCount(); ++k) {
      eng::GameObject& group = groups->GetChild(k)->gameObject();
      const bool active = k == chosen;
      group.SetActive(active);
      // assetsIcon may be shorter than the list of groups or have empty slots.
      if (size_t(k) < assetsIcon.size() && assetsIcon[k]) assetsIcon[k]->SetActive(active);
      if (active) SelectedAssets = &group;
    }
  }
  if (SelectedAssets) {
    maxtarget = currenttarget = SelectedAssets->transform().childCount();
    ShowTargetCount();
  }
  if (!isCargoAuto && targetController) Show(targetController, false);
}

void TruckGamePlay::SelectingVehicle(int) {}
void TruckGamePlay::initPlayerPosition(eng::GameObject*) {}
void TruckGamePlay::DisSelectingVehicle() { InvokeRepeating("Stoppingehicle", 0.1f, 0.1f); }
void TruckGamePlay::Stoppingehicle() {}
void TruckGamePlay::StartObjectTargetTimer() {}
void TruckGamePlay::StartCheckPointTargetTimer() {}

// ---- outcome ----

void TruckGamePlay::RequestFailureAd() {
  // An even counter requests an ad, so 0 shows one, 1 does not and 2 does again. GameOver and
  // TimesUp share this counter; OutOfFuel does not touch it.
  const int shown = PlayerPrefs::GetInt(keys::GameFailAdShown);
  if (shown % 2 == 0) AdInitializerJS::ShowGameFaillScreenAdd();
  PlayerPrefs::SetInt(keys::GameFailAdShown, shown + 1);
}

void TruckGamePlay::GameOver() {
  Log::Info("Game Over called");
  Show(GameOverController, true);
  // At this scale one second of game time takes about a million real seconds, so the level is
  // practically frozen behind the panel.
  eng::Time::SetTimeScale(0.000001f);
  Log::Info("Game Fail ad shown" + std::to_string(PlayerPrefs::GetInt(keys::GameFailAdShown) % 2));
  RequestFailureAd();
}

void TruckGamePlay::TimesUp() {
  Show(TimesUpController, true);
  eng::Time::SetTimeScale(0.000001f);
  RequestFailureAd();
}

void TruckGamePlay::OutOfFuel() {
  Show(OutOfFuelController, true);
  eng::Time::SetTimeScale(0.000001f);
}

void TruckGamePlay::ResetTarget() {
  // maxtarget stays as it was, so "6 / 6" becomes "5 / 6", and MangingStars later rates the same
  // ratio. Losing the last one ends the task.
  currenttarget -= 1;
  ShowTargetCount();
  if (currenttarget <= 0) GameOver();
}

// The panel appears 1.5 s of game time after this call: 0.5 s until ShowGameComplete, then 1 s
// until FinalGameComplete. Stars are settled at the first step, so newStar is ready when the panel
// draws it.
void TruckGamePlay::JeepGameCompleted() { Invoke("ShowGameComplete", 0.5f); }

void TruckGamePlay::ShowGameComplete() {
  Invoke("FinalGameComplete", 1);
  MangingStars();
}

void TruckGamePlay::MangingStars() {
  const std::string key = keys::Star(LevelNo);
  const float p = float(currenttarget) / float(maxtarget) * 100.0f;  // single precision, as the rule is written
  Log::Info("percent" + logfmt::Float(p));
  const int best = PlayerPrefs::GetInt(key);
  // First match wins. An undefined p (both counts 0) fails every ordered comparison, so it
  // passes the second test's "not below 50 and not 100 or more" and gives two stars.
  if (!isCargoAuto || p == 100.0f) {
    // The exact comparison with 100 works because equal non-zero counts divide to exactly 1.
    newStar = 3;
    earnedCoinCount = 500;
  } else if (!(p < 50.0f) && !(p >= 100.0f)) {
    // 3 of 4 gives 75 and lands here, as does exactly 50.
    newStar = 2;
    earnedCoinCount = 500;
  } else if (p > 0.0f && p < 50.0f) {
    // 1 of 4 gives 25. With 0 of 4 no branch matches, and newStar and earnedCoinCount keep their
    // previous values.
    newStar = 1;
    earnedCoinCount = 500;
  }
  SetLabel(EarnedCoinText, std::to_string(earnedCoinCount));
  // The coins and the star land together: a kill between two commits must not pay for a task
  // whose star is lost. Should the store refuse the pair, each is kept for the run as any write.
  const int coins = PlayerPrefs::GetInt(keys::TotalCoins) + earnedCoinCount;
  PlayerPrefs::Batch result;
  result.SetInt(keys::TotalCoins, coins);
  // A stored star only rises: a best of 3 stays when this run earns 2, while the coins are added
  // on every completion.
  if (best < newStar) result.SetInt(key, newStar);
  if (!result.Commit()) {
    PlayerPrefs::SetInt(keys::TotalCoins, coins);
    if (best < newStar) PlayerPrefs::SetInt(key, newStar);
  }
}

void TruckGamePlay::FinalGameComplete() {
  lockFrom = PlayerPrefs::GetInt(keys::LockFrom);
  Log::Info("LevelNo " + std::to_string(LevelNo));
  // The marker moves one step, and only when the finished task is at or beyond it: task 4 with
  // marker 4 gives 5, while replaying task 2 changes nothing. The limit of 18 keeps this step from
  // taking it past 19.
  if (LevelNo <= 18 && lockFrom <= LevelNo) {
    lockFrom += 1;
    PlayerPrefs::SetInt(keys::LockFrom, lockFrom);
    Log::Info("lockFrom ++ ");
  }
  Log::Info("lockFrom " + std::to_string(PlayerPrefs::GetInt(keys::LockFrom)));
  Show(GameCompleteController, true);
  eng::Transform& stars = (*gameCompleteStars).transform();
  // Clears up to three stars before lighting the first newStar of them; the childCount tests allow
  // for a panel with fewer.
  for (int i = 0; i < 3 && i < stars.childCount(); ++i) stars.GetChild(i)->gameObject().SetActive(false);
  for (int i = 0; i < newStar && i < stars.childCount(); ++i) stars.GetChild(i)->gameObject().SetActive(true);
  eng::Time::SetTimeScale(0.01f);
  // Alternates like the failure ads, but on its own counter.
  const int shown = PlayerPrefs::GetInt(keys::GCAdShown);
  if (shown % 2 == 0) AdInitializerJS::ShowGameCompleteScreenAdd();
  PlayerPrefs::SetInt(keys::GCAdShown, shown + 1);
}

void TruckGamePlay::TuKhichMeriPhoto() { (*(*GameSounds).photoAudioSource).Play(); }

void TruckGamePlay::PlayClick() { (*(*GameSounds).ButtonAudioSource).Play(); }

void TruckGamePlay::PausedClick() {
  PlayClick();
  // Game time still creeps on at a ten-thousandth of its speed until ResumedClick restores it.
  eng::Time::SetTimeScale(0.0001f);
  Show(PausedController, true);
}

void TruckGamePlay::ResumedClick() {
  PlayClick();
  eng::Time::SetTimeScale(1);
  Show(PausedController, false);
}

void TruckGamePlay::RestartClick() {
  Show(loading, true);
  PlayClick();
  // Undoes the slow-down of the pause or result panel before the scene is loaded.
  eng::Time::SetTimeScale(1);
  eng::Engine::Current().LoadScene("GamePlay");
}

void TruckGamePlay::NextClick() {
  Show(loading, true);
  PlayClick();
  eng::Time::SetTimeScale(1);
  // Task 19 is the highest index, so pressing next there loads it again. The new number is saved
  // before the load because Start reads the task from the preferences.
  LevelNo = std::min(LevelNo + 1, 19);
  PlayerPrefs::SetInt(keys::SelectedTask, LevelNo);
  eng::Engine::Current().LoadScene("GamePlay");
}

void TruckGamePlay::HomeClick() {
  eng::Time::SetTimeScale(1);
  Show(loading, true);
  PlayClick();
  eng::Engine::Current().LoadScene("MainMenu");
}

// ---- registration ----

void TruckGamePlay::reflect(eng::Registry& r) {
  using T = TruckGamePlay;
  using Self = T;
  // Methods called by name, such as "inithelp" through Invoke or "TimesUp" from the timer, are
  // listed here under the same spelling, so a rename must change the string, this list and the
  // method together.
  r.Component<Self>("TruckGamePlay")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(TLevels, LevelNo, lockFrom, RickShaws, SelectedRickShaw, Levels, SelectedLevelInfo,
                   GameCompleteController, GameOverController, ObjectiveText, MainObjectiveText, PausedController,
                   OutOfFuelController, TimesUpController, isRickShawDriveModeEnabled, BlackOut, aListener,
                   GameSounds, loading, isArrowControll, ArrowIcon, SteeringIcon, Arrow, Steering, maxtarget,
                   currenttarget, TargetText, earnedCoinCount, EarnedCoinText, SelectedAssets, targetController,
                   assetsIcon, fLevelTCollider, gameCompleteStars, TimeObj, GameDriveControlls, cameraSelection,
                   AutoPassenger, isCargoAuto, isFreeMode, timerControler, pakingController, HelpTextController,
                   ObjectTarget, PhotoTarget, CheckPointTarget, flash, FreePositions, help, OffroadTrack, HillyEnv,
                   Environmen1CamPos, Environmen2CamPos, newStar)
      TRUCK_METHODS(TgleGear, RacePressed, RaceUnPressed, CameraSwitch, ControllSwitch, inithelp,
                    initRickShawAssets, SelectingVehicle, initPlayerPosition, DisSelectingVehicle, Stoppingehicle,
                    StartObjectTargetTimer, StartCheckPointTargetTimer, GameOver, TimesUp, OutOfFuel, ResetTarget,
                    JeepGameCompleted, ShowGameComplete, MangingStars, FinalGameComplete, TuKhichMeriPhoto,
                    PausedClick, ResumedClick, RestartClick, NextClick, HomeClick, InitJeep, InitValues, InitLevels,
                    ManageLevels, intEnvironment, InitRickShaw, InitFreeModeRickShaw, InitCameraSel);
}
TRUCK_REFLECT(TruckGamePlay);
