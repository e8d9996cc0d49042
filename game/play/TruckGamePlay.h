#pragma once
// The gameplay scene's level controller: keeps the chosen vehicle and task, places the vehicle,
// shows the task's HUD, serves the driving HUD buttons, and ends the task in success or failure
// with its result panel, stars, coins and progress marker.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/play/LevelInfoRickShaw.h"
#include "game/state/SoundController.h"

class TruckGamePlay : public eng::Behaviour {
  using Object = eng::Ref<eng::GameObject>;

 public:
  std::vector<Object> TLevels;
  int LevelNo = 0;
 private:
  int lockFrom = 0;
 public:
  std::vector<Object> RickShaws;
  Object SelectedRickShaw;
  std::vector<LevelInfoRickShaw> Levels;
  std::optional<LevelInfoRickShaw> SelectedLevelInfo;  // empty in free drive
  Object GameCompleteController;
  Object GameOverController;
  eng::Ref<eng::Text> ObjectiveText;
  eng::Ref<eng::Text> MainObjectiveText;
  Object PausedController;
  Object OutOfFuelController;
  Object TimesUpController;
  bool isRickShawDriveModeEnabled = false;
  Object BlackOut;
  eng::Ref<eng::AudioListener> aListener;
  eng::Ref<SoundController> GameSounds;
  Object loading;
  bool isArrowControll = false;
  Object ArrowIcon;
  Object SteeringIcon;
  Object Arrow;
  Object Steering;
  int maxtarget = 0;
  int currenttarget = 0;
  eng::Ref<eng::Text> TargetText;
  int earnedCoinCount = 0;
  eng::Ref<eng::Text> EarnedCoinText;
 private:
  Object SelectedAssets;
 public:
  Object targetController;
  std::vector<Object> assetsIcon;
  Object fLevelTCollider;
  Object gameCompleteStars;
  Object TimeObj;
  Object GameDriveControlls;
  Object cameraSelection;
  Object AutoPassenger;
  bool isCargoAuto = false;
  bool isFreeMode = false;
  Object timerControler;
  Object pakingController;
  Object HelpTextController;
  Object ObjectTarget;
  Object PhotoTarget;
  Object CheckPointTarget;
  Object flash;
  std::vector<Object> FreePositions;
  Object help;
  Object OffroadTrack;
  Object HillyEnv;
  eng::Ref<eng::Transform> Environmen1CamPos;
  eng::Ref<eng::Transform> Environmen2CamPos;
  int newStar = 0;

  void Awake() override;  // InitJeep
  void Start() override;  // the start-up sequence

  // HUD operations.
  void TgleGear();
  void RacePressed();
  void RaceUnPressed();
  void CameraSwitch();
  void ControllSwitch();
  void inithelp();
  void initRickShawAssets();
  void SelectingVehicle(int index);
  void initPlayerPosition(eng::GameObject* player);
  void DisSelectingVehicle();
  void Stoppingehicle();
  void StartObjectTargetTimer();
  void StartCheckPointTargetTimer();

  // Outcome operations.
  void GameOver();
  void TimesUp();
  void OutOfFuel();
  void ResetTarget();
  void JeepGameCompleted();
  void ShowGameComplete();
  void MangingStars();
  void FinalGameComplete();
  void TuKhichMeriPhoto();
  void PausedClick();
  void ResumedClick();
  void RestartClick();
  void NextClick();
  void HomeClick();

  static void reflect(eng::Registry& r);

 private:
  void InitJeep();
  void InitValues();
  void InitLevels();
  void ManageLevels();
  void intEnvironment();
  void InitRickShaw();
  void InitFreeModeRickShaw();
  void InitCameraSel();
  /// The driving buttons' messages go to the vehicle in play.
  void ToVehicleInPlay(const char* message);
  void RequestFailureAd();
  void PlayClick();
  void ShowTargetCount();
};
