#pragma once
// The menu layout of the task-list scene path: a name entry (small field or full-screen dialogue),
// a saved sound toggle, and a play button that loads "LevelSelection".
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/state/SoundController.h"

class MainMenuUI : public eng::Behaviour {
 public:
  eng::Ref<SoundController> GameSounds;
  eng::Ref<eng::GameObject> Setting;
  eng::Ref<eng::Toggle> soundToggle;
  eng::Ref<eng::AudioListener> aListener;  // the audio source beside it is the one muted
  eng::Ref<eng::GameObject> SOn;
  eng::Ref<eng::GameObject> SOff;
  eng::Ref<eng::Text> InputText;
  eng::Ref<eng::Text> HelloNameText;
  eng::Ref<eng::GameObject> NameField;
  eng::Ref<eng::GameObject> EnterNameFullScreen;
  eng::Ref<eng::Text> InputTextFullScreen;
  eng::Ref<eng::GameObject> loading;

  void Start() override;
  void PlayClick();
  void SettingClick();
  void BackClick();
  void SoundToggleClick();
  void NameController();
  void FullScreenNameController();
  void Cross();
  void InitSounds();
  void InitNameController();

  static void reflect(eng::Registry& r);

 private:
  void SetVolume(float v);
  void SetName(const std::string& name);
  void PlayButtonSound();
};
