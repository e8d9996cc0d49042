#pragma once
// The scene's shared click and camera-shutter sounds, reached by the message "ButtonClick" or by
// playing its sources directly.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

class SoundController : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> ButtonAudioSource;
  std::shared_ptr<eng::AudioClip> ButtonAudioClip;
  eng::Ref<eng::AudioSource> photoAudioSource;
  std::shared_ptr<eng::AudioClip> photoAudioClip;

  void Start() override;
  /// Plays the click from the start.
  void ButtonClick();

  static void reflect(eng::Registry& r);
};
