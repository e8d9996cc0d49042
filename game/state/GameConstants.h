#pragma once
// Game-wide helpers: the audio-source factory and the first-launch reset.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

class GameConstants {
 public:
  /// Adds a new audio source to `object` that never starts on its own and never loops:
  /// clip set, play on awake off, loop off, linear roll-off, stopped.
  static eng::AudioSource* CreateAudioSource(std::shared_ptr<eng::AudioClip> clip, eng::GameObject& object);
  /// Writes "FirstTime" 0, so the next main-menu start behaves as the first.
  static void ResetAll();
};
