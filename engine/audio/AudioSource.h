#pragma once
// A sound source on a scene object. Playback runs on unscaled frame time (a paused game still
// sounds) and stops at the clip's end unless it loops. A source plays on enable when playOnAwake
// is set, and stops when it is disabled or its object is hidden.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

/// One sound being played: the source's own clip or a one-shot.
struct AudioVoice {
  uint64_t id = 0;  // new for every start or seek, so a device knows to (re)start it
  std::shared_ptr<AudioClip> clip;
  float time = 0;   // seconds into the clip
  float volume = 1;
  bool loop = false;
  bool paused = false;
};

class AudioSource final : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  float spatialBlend = 0.0f;  // 0 plays flat, 1 fully positioned in the world

  AudioSource() = default;
  /// A copy (Instantiate) takes the settings, not the playback: it starts stopped.
  AudioSource(const AudioSource& other)
      : Component(other),
        clip(other.clip),
        loop(other.loop),
        playOnAwake(other.playOnAwake),
        mute(other.mute),
        rolloffMode(other.rolloffMode),
        minDistance(other.minDistance),
        maxDistance(other.maxDistance),
        spatialBlend(other.spatialBlend),
        volume_(other.volume_) {}

  float volume() const { return volume_; }
  /// Clamped to 0..1.
  void SetVolume(float v);
  /// True while the clip or a one-shot is sounding (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  /// Seconds into the clip.
  float time() const { return time_; }
  /// Seeks within the clip (clamped to its length).
  void SetTime(float seconds);

  /// Plays the clip from the start (restarting it when it already plays).
  void Play();
  /// Plays `clip` once over whatever plays, at `volumeScale` × volume; the source's clip is unchanged.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot; the position goes back to the start.
  void Stop();
  void Pause();
  void UnPause();

  /// Engine side: moves playback on by `seconds` of unscaled time.
  void Advance(float seconds);
  /// Engine side: what sounds now, for the device.
  void CollectVoices(std::vector<AudioVoice>& out) const;

  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);

 private:
  struct OneShot {
    uint64_t id;
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
    float time;
  };
  void StartClip();
  float volume_ = 1.0f;
  bool clipPlaying_ = false;
  bool paused_ = false;
  float time_ = 0;
  uint64_t voiceId_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
