#pragma once
// The main-path menu: opens the showroom (play or free drive), settings and environment panels
// of the same scene, shows the coin total and offers the rewarded video for coins.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/Sdk.h"

class MainMenu : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> BusSelection;
  eng::Ref<eng::GameObject> EnvSelection;
  eng::Ref<eng::GameObject> LevelSelection;
  eng::Ref<eng::GameObject> blackOut;
  eng::Ref<eng::GameObject> Loading;
  eng::Ref<eng::Text> TotalCoins;
  eng::Ref<eng::GameObject> SettingController;
  eng::Ref<eng::GameObject> EnvironmentSelection;
  eng::Ref<eng::GameObject> jeepCam;
  eng::Ref<eng::GameObject> GameSounds;

  void Start() override;
  void PlayClick();
  void FreeClick();
  void SettingClick();
  void CloseSettings();
  void SoundON();
  void SoundOFF();
  void EnvSelectionButtonOnClick();
  void MoreAppsClick();
  void WatchVideoAd();
  void GamePromotionLink(const std::string& link);
  void AdsTest() {}

  static void reflect(eng::Registry& r);

 private:
  void ShowVideoCbk();
  void Click();
};
