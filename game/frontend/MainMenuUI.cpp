/*
 * Start brings the panels, sound icons and name widgets in line with the saved preferences; the
 * sound and name handlers then change the widgets and write the preferences back. The sound
 * preference is stored inverted: 0 under the GameSounds key means audible and anything else means
 * muted. The default name doubles as the mark for a player who has not chosen one, and decides
 * between the entry field and the greeting.
 */
#include "game/frontend/MainMenuUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"

namespace {
constexpr const char* kDefaultName = "Player";
}

void MainMenuUI::Start() {
  (*loading).SetActive(false);
  (*Setting).SetActive(false);
  // Setting FirstTime to 1 makes this block run once per set of saved preferences, so a later
  // ShowHelp value survives the next start.
  if (eng::PlayerPrefs::GetInt(keys::FirstTime) == 0) {
    eng::PlayerPrefs::SetInt(keys::FirstTime, 1);
    eng::PlayerPrefs::SetInt(keys::ShowHelp, 0);
  }
  InitSounds();
  InitNameController();
}

void MainMenuUI::SetVolume(float v) {
  if (auto* source = (*aListener).gameObject().GetComponent<eng::AudioSource>()) source->SetVolume(v);
}

// The toggle is set without notifying, so restoring the saved state does not count as a click. A
// saved 1, for example, gives volume 0, SOff shown and the toggle off.
void MainMenuUI::InitSounds() {
  const bool muted = eng::PlayerPrefs::GetInt(keys::GameSounds) != 0;
  SetVolume(muted ? 0.0f : 1.0f);
  (*SOn).SetActive(!muted);
  (*SOff).SetActive(muted);
  (*soundToggle).SetIsOnWithoutNotify(!muted);
}

void MainMenuUI::SoundToggleClick() {
  const bool on = (*soundToggle).isOn();
  eng::Log::Info(std::string("value ") + (on ? "True" : "False"));
  SetVolume(on ? 1.0f : 0.0f);
  (*SOn).SetActive(on);
  (*SOff).SetActive(!on);
  // Inverted to match what InitSounds reads: on saves 0, off saves 1.
  eng::PlayerPrefs::SetInt(keys::GameSounds, on ? 0 : 1);
}

void MainMenuUI::InitNameController() {
  (*EnterNameFullScreen).SetActive(false);
  std::string name = eng::PlayerPrefs::GetString(keys::UserName);
  eng::Log::Info("user name " + name);
  // The default is saved at once, so the full-screen dialogue opens by itself only while no name
  // is stored. On the next start the name is "Player", which is not empty, and just the small
  // field shows.
  if (name.empty()) {
    name = kDefaultName;
    eng::PlayerPrefs::SetString(keys::UserName, name);
    EnterNameFullScreen->SetActive(true);
  }
  if (name != kDefaultName) {
    SetLabel(HelloNameText, "Hello  " + name);
    (*NameField).SetActive(false);
  } else {
    (*NameField).SetActive(true);
  }
}

// Shared end of both entry forms. The text is saved as typed; if it is empty, the next
// InitNameController takes it as no name and asks again.
void MainMenuUI::SetName(const std::string& name) {
  SetLabel(HelloNameText, "Hello  " + name);
  (*NameField).SetActive(false);
  eng::PlayerPrefs::SetString(keys::UserName, name);
}

void MainMenuUI::NameController() { SetName((*InputText).text); }

void MainMenuUI::FullScreenNameController() {
  if ((*EnterNameFullScreen).activeSelf()) EnterNameFullScreen->SetActive(false);
  SetName((*InputTextFullScreen).text);
}

void MainMenuUI::Cross() { (*EnterNameFullScreen).SetActive(false); }

void MainMenuUI::PlayButtonSound() {
  // Both the controller and its audio source may be empty; the click is then silent and the
  // calling handler carries on.
  if (SoundController* s = GameSounds.get(); s && s->ButtonAudioSource) s->ButtonAudioSource->Play();
}

void MainMenuUI::PlayClick() {
  if ((*Setting).activeSelf()) Setting->SetActive(false);
  (*loading).SetActive(true);
  PlayButtonSound();
  eng::Engine::Current().LoadScene("LevelSelection");
}

void MainMenuUI::SettingClick() {
  PlayButtonSound();
  if (!(*Setting).activeSelf()) Setting->SetActive(true);
}

void MainMenuUI::BackClick() {
  PlayButtonSound();
  (*Setting).SetActive(false);
}

void MainMenuUI::reflect(eng::Registry& r) {
  using Self = MainMenuUI;
  r.Component<Self>("MainMenuUI").Base<eng::Behaviour>()
      TRUCK_FIELDS(GameSounds, Setting, soundToggle, aListener, SOn, SOff, InputText, HelloNameText, NameField,
                   EnterNameFullScreen, InputTextFullScreen, loading)
      TRUCK_METHODS(PlayClick, SettingClick, BackClick, SoundToggleClick, NameController, FullScreenNameController,
                    Cross, InitSounds, InitNameController);
}
TRUCK_REFLECT(MainMenuUI);
