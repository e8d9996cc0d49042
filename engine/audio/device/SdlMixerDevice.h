#pragma once
// The sound card, through SDL2_mixer: every voice of the engine's mix gets a mixer channel of its
// own. A clip's PCM is converted to the device's format once and kept while the device is open.
// Only the window runner opens one; the headless runners stay silent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace eng {

class AudioClip;

class SdlMixerDevice final : public AudioDevice {
 public:
  /// Opens the default output (or SDL_AUDIODRIVER's); nullptr with `error` set when there is none.
  static std::unique_ptr<SdlMixerDevice> Open(std::string& error);
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  void Submit(const AudioMix& mix) override;

  /// Silences every voice while set (the window lost focus) and resumes them when cleared; the
  /// mix goes on being tracked meanwhile, so voices started while suspended wait paused.
  void SetSuspended(bool suspended);
  bool suspended() const { return suspended_; }

  /// What the mixer is doing with one voice of the last mix.
  struct VoiceState {
    int channel = -1;
    int volume = 0;  // 0..128, the mixer's scale
    bool playing = false;
    bool paused = false;
  };
  /// The voice's state, or nullopt when it has no channel (never started, or stopped).
  std::optional<VoiceState> Voice(uint64_t voiceId) const;
  /// Clips converted to the device's format so far.
  size_t convertedClips() const { return chunks_.size(); }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

 private:
  SdlMixerDevice() = default;
  struct Converted {
    std::shared_ptr<AudioClip> clip;  // held so its address is not reused by another clip
    std::vector<uint8_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Playing {
    int channel = -1;
    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<Mix_Chunk> tail;  // the rest of the clip when it started past its beginning
    bool loop = false;
    bool paused = false;       // as the mixer has it
    bool modelPaused = false;  // as the last mix had it
    int volume = -1;
    uint8_t left = 255, right = 255;
    bool seen = false;
  };
  Converted* ChunkFor(const std::shared_ptr<AudioClip>& clip);
  int FreeChannel();
  void Start(const AudioMix::Source& s, Converted& c);
  void Update(Playing& p, const AudioMix& mix, const AudioMix::Source& s);
  void ApplyPause(Playing& p);

  int frequency_ = 0;
  uint16_t format_ = 0;
  int channels_ = 0;
  bool suspended_ = false;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::unordered_map<uint64_t, Playing> voices_;
  std::vector<uint64_t> channelOwner_;  // voice id per mixer channel, 0 when free
  bool warnedFull_ = false;
};

}  // namespace eng
