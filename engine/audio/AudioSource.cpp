/*
 * Keeps the playback state of one source: a main clip plus overlapping one-shots, all under one
 * pause flag. Starting either registers the source with AudioSystem. Advance then moves the times
 * on and drops what has ended, and CollectVoices lists what is left. Nothing is played here;
 * voices are told apart by id, so a fresh id means a fresh start.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
// Counts from 1, and clips and one-shots draw on the same counter, so their ids cannot collide.
uint64_t NewVoiceId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

// clamp would let NaN through, so non-finite input becomes 0 first; infinity therefore gives
// silence, not full volume.
void AudioSource::SetVolume(float v) { volume_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

bool AudioSource::isPlaying() const { return !paused_ && (clipPlaying_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  const float len = clip ? clip->length() : 0.0f;
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, len);
  // A device starts only voices with new ids, so a seek needs one to be heard.
  voiceId_ = NewVoiceId();
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource on " + gameObject().Path() + " has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on " + gameObject().Path() + " cannot play while it is disabled or hidden");
    return;
  }
  StartClip();
}

// Clearing the shared pause flag also resumes any paused one-shots.
void AudioSource::StartClip() {
  clipPlaying_ = true;
  paused_ = false;
  time_ = 0;
  voiceId_ = NewVoiceId();
  AudioSystem::Get().Track(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource on " + gameObject().Path() + ": PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on " + gameObject().Path() + " cannot play while it is disabled or hidden");
    return;
  }
  oneShots_.push_back({NewVoiceId(), std::move(oneShot), std::max(0.0f, volumeScale), 0.0f});
  paused_ = false;
  AudioSystem::Get().Track(*this);
}

void AudioSource::Stop() {
  clipPlaying_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // An idle source cannot be paused, so no flag is left behind.
  if (clipPlaying_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Advance(float seconds) {
  if (paused_ || seconds <= 0) return;
  if (clipPlaying_) {
    const float len = clip ? clip->length() : 0.0f;
    time_ += seconds;
    if (time_ >= len) {
      if (loop && len > 0) {
        // Keeps the overshoot: at 1.9 s of a 2 s clip, a 0.3 s step lands on 0.2 s. The voice id
        // stays, so looping is not a restart. The length test keeps fmod from dividing by zero.
        time_ = std::fmod(time_, len);
      } else {
        clipPlaying_ = false;
        time_ = 0;
      }
    }
  }
  for (OneShot& s : oneShots_) s.time += seconds;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out) const {
  // A muted source still lists its voices, at volume 0, so they keep their place until unmuted.
  const float v = mute ? 0.0f : volume_;
  if (clipPlaying_) out.push_back({voiceId_, clip, time_, v, loop, paused_});
  for (const OneShot& s : oneShots_) out.push_back({s.id, s.clip, s.time, v * s.volumeScale, false, paused_});
}

void AudioSource::OnEnable() {
  // Since OnDisable stops everything, enabling again starts the clip from 0 instead of resuming
  // it.
  if (playOnAwake && clip) StartClip();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::reflect(Registry& r) {
  r.Enum<AudioRolloffMode>("AudioRolloffMode", {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                                {"Linear", AudioRolloffMode::Linear},
                                                {"Custom", AudioRolloffMode::Custom}});
  using Self = AudioSource;
  r.Component<Self>("AudioSource")
      .Base<Component>()
      TRUCK_FIELDS(clip)
      .Property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                       [](AudioSource& s, const float& v) { s.SetVolume(v); })
      TRUCK_FIELDS(loop, playOnAwake)
      .Property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); },
                      [](AudioSource& s, const bool& v) { v ? s.Play() : s.Stop(); })
      .Property<float>("time", [](const AudioSource& s) { return s.time(); },
                       [](AudioSource& s, const float& v) { s.SetTime(v); })
      TRUCK_FIELDS(mute, rolloffMode, minDistance, maxDistance, spatialBlend)
      TRUCK_METHODS(Play, Stop, Pause, UnPause);
}

TRUCK_REFLECT(AudioSource);

}  // namespace eng
