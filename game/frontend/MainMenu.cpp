/*
 * Start puts the panels into their closed state, and the button handlers then switch them on one
 * by one. The choice between normal and free play leaves this class only through the saved
 * FreeMode key. The rewarded video takes a longer path: the SDK's answer is posted to the main
 * loop, which invokes ShowVideoCbk, and that asks AdInitializer for the coins.
 */
#include "game/frontend/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"

void MainMenu::Start() {
  if (auto* music = (*GameSounds).GetComponent<eng::AudioSource>()) music->SetVolume(1);
  (*EnvironmentSelection).SetActive(false);
  (*SettingController).SetActive(false);
  (*BusSelection).SetActive(false);
  (*EnvSelection).SetActive(false);
  (*LevelSelection).SetActive(false);
  (*Loading).SetActive(false);
  SetLabel(TotalCoins, std::to_string(eng::PlayerPrefs::GetInt(keys::TotalCoins)));
}

void MainMenu::Click() { (*GameSounds).SendMessage("ButtonClick"); }

// Differs from FreeClick in two ways: it also switches jeepCam on, and it saves 0 instead of 1.
void MainMenu::PlayClick() {
  Click();
  (*BusSelection).SetActive(true);
  (*jeepCam).SetActive(true);
  (*blackOut).SetActive(true);
  // Both paths write FreeMode, so a 1 saved by an earlier free drive cannot carry over into normal
  // play.
  eng::PlayerPrefs::SetInt(keys::FreeMode, 0);
}

void MainMenu::FreeClick() {
  Click();
  (*BusSelection).SetActive(true);
  (*blackOut).SetActive(true);
  eng::PlayerPrefs::SetInt(keys::FreeMode, 1);
}

void MainMenu::SettingClick() {
  Click();
  (*SettingController).SetActive(true);
  (*blackOut).SetActive(true);
}

void MainMenu::CloseSettings() { (*SettingController).SetActive(false); }

void MainMenu::SoundON() {
  // The listener's volume is a static, so this acts on the overall output and not on the menu's
  // own source, which Start sets to 1. The choice is not written to the preferences here.
  eng::AudioListener::volume = 1;
  (*SettingController).SetActive(false);
}

void MainMenu::SoundOFF() {
  eng::AudioListener::volume = 0;
  (*SettingController).SetActive(false);
}

void MainMenu::EnvSelectionButtonOnClick() { (*EnvironmentSelection).SetActive(true); }

void MainMenu::MoreAppsClick() { Click(); }

void MainMenu::GamePromotionLink(const std::string& link) { eng::Application::OpenURL(link); }

void MainMenu::WatchVideoAd() {
  // The SDK may answer on its own thread: the handler only hands the state to the main loop,
  // and the menu is reached by handle there (it may be gone by then).
  eng::MainThreadQueue* mainThread = &eng::Engine::Current().mainThread();
  eng::Ref<MainMenu> self(this);
  QX::Sdk::showVideo([mainThread, self](QX::AdState state) {
    mainThread->Post([self, state] {
      eng::Log::Error("看广告");
      // Only a SUCC answer goes on, and the handle is tested here, on the main loop, right before
      // it is used. The method is found by its name, so the string must match the entry listed in
      // reflect.
      if (state == QX::AdState::SUCC && self) self->Invoke("ShowVideoCbk", 1);
    });
  });
}

void MainMenu::ShowVideoCbk() { AdInitializer::ShowVideoAdIncentivizedGetCoins(); }

void MainMenu::reflect(eng::Registry& r) {
  using Self = MainMenu;
  r.Component<Self>("MainMenu").Base<eng::Behaviour>()
      TRUCK_FIELDS(BusSelection, EnvSelection, LevelSelection, blackOut, Loading, TotalCoins, SettingController,
                   EnvironmentSelection, jeepCam, GameSounds)
      TRUCK_METHODS(PlayClick, FreeClick, SettingClick, CloseSettings, SoundON, SoundOFF, EnvSelectionButtonOnClick,
                    MoreAppsClick, WatchVideoAd, GamePromotionLink, AdsTest, ShowVideoCbk);
}
TRUCK_REFLECT(MainMenu);
