/*
 * Builds silent, ready-to-play audio sources for other components and resets the first-launch
 * preference.
 */
#include "game/state/GameConstants.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/state/Keys.h"

eng::AudioSource* GameConstants::CreateAudioSource(std::shared_ptr<eng::AudioClip> clip, eng::GameObject& object) {
  auto& source = object.AddComponent<eng::AudioSource>();
  source.clip = std::move(clip);
  source.playOnAwake = false;
  source.loop = false;
  source.rolloffMode = eng::AudioRolloffMode::Linear;
  source.Stop();
  // The object owns the source; the returned pointer is valid only while that component exists.
  return &source;
}

void GameConstants::ResetAll() { eng::PlayerPrefs::SetInt(keys::FirstTime, 0); }
