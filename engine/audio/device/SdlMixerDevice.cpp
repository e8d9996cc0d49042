#include "engine/audio/device/SdlMixerDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// SDL_mixer is one mixer per process.
bool g_open = false;

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 128;
// A voice that starts less than this far into its clip starts at the beginning: the model moves
// a voice's time on at the frame start, so a fresh Play() is always a little past zero.
constexpr float kSeekThreshold = 0.05f;

float DistanceGain(const AudioMix::Source& s, float distance) {
  const float minD = std::max(s.minDistance, 1e-3f);
  const float maxD = std::max(s.maxDistance, minD);
  if (s.rolloff == AudioRolloffMode::Linear) {
    if (maxD <= minD) return distance <= minD ? 1.0f : 0.0f;
    return std::clamp((maxD - distance) / (maxD - minD), 0.0f, 1.0f);
  }
  // Logarithmic (and Custom, which has no curve here): inverse distance, flat past maxDistance.
  return minD / std::clamp(distance, minD, maxD);
}
// ALSA prints its own errors straight to the terminal (a dozen lines on a machine with no sound
// card) before SDL reports the one that matters, which the warning below carries. Give ALSA a
// silent handler when the library is there; SDL loads the same copy later.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static const bool done = [] {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept open: SDL shares it
    if (!lib) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
    return true;
  }();
  (void)done;
}
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string& error) {
  if (g_open) {
    error = "an audio device is already open";
    return nullptr;
  }
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio output: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
  int channels = 0;
  Mix_QuerySpec(&d->frequency_, &d->format_, &channels);
  d->channels_ = channels;
  d->channelOwner_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), 0);
  g_open = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("audio: " + std::string(driver ? driver : "?") + ", " + std::to_string(d->frequency_) + " Hz, " +
            std::to_string(channels) + " channels");
  return d;
}

SdlMixerDevice::~SdlMixerDevice() {
  Mix_HaltChannel(-1);
  voices_.clear();
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

SdlMixerDevice::Converted* SdlMixerDevice::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk ? &it->second : nullptr;
  Converted& c = chunks_[clip.get()];
  c.clip = clip;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, clip->format(), uint8_t(clip->channels()), clip->frequency(), format_,
                        uint8_t(channels_), frequency_) < 0) {
    Log::Warning("audio: clip " + clip->name() + " cannot be converted for the device: " + SDL_GetError());
    return nullptr;  // remembered without a chunk, so the warning comes once
  }
  const std::vector<uint8_t>& src = clip->data();
  if (src.empty()) return nullptr;
  c.pcm.resize(src.size() * size_t(std::max(cvt.len_mult, 1)));
  std::memcpy(c.pcm.data(), src.data(), src.size());
  cvt.buf = c.pcm.data();
  cvt.len = int(src.size());
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("audio: clip " + clip->name() + " cannot be converted for the device: " + SDL_GetError());
    c.pcm.clear();
    return nullptr;
  }
  const size_t frame = size_t(SDL_AUDIO_BITSIZE(format_) / 8) * size_t(channels_);
  size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : src.size();
  bytes -= bytes % frame;
  c.pcm.resize(bytes);
  c.pcm.shrink_to_fit();
  c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), uint32_t(c.pcm.size()));
  if (!c.chunk) {
    Log::Warning("audio: clip " + clip->name() + " cannot be handed to the mixer: " + Mix_GetError());
    c.pcm.clear();
    return nullptr;
  }
  return &c;
}

int SdlMixerDevice::FreeChannel() {
  for (size_t i = 0; i < channelOwner_.size(); ++i)
    if (channelOwner_[i] == 0) return int(i);
  if (channelOwner_.size() >= size_t(kMaxChannels)) return -1;
  const size_t before = channelOwner_.size();
  channelOwner_.resize(size_t(Mix_AllocateChannels(int(std::min(before * 2, size_t(kMaxChannels))))), 0);
  return channelOwner_.size() > before ? int(before) : -1;
}

void SdlMixerDevice::Start(const AudioMix::Source& s, Converted& c) {
  const int channel = FreeChannel();
  if (channel < 0) {
    if (!warnedFull_) Log::Warning("audio: more than " + std::to_string(kMaxChannels) + " voices; the newest wait");
    warnedFull_ = true;
    return;
  }
  Playing p;
  p.channel = channel;
  p.clip = s.voice.clip;
  p.loop = s.voice.loop;
  Mix_Chunk* chunk = c.chunk;
  const size_t frame = size_t(SDL_AUDIO_BITSIZE(format_) / 8) * size_t(channels_);
  const size_t offset = size_t(double(std::max(s.voice.time, 0.0f)) * frequency_) * frame;
  if (s.voice.time >= kSeekThreshold) {
    if (offset >= c.pcm.size()) {
      if (!s.voice.loop) return;  // already over
    } else {
      // A voice that starts mid-clip plays the rest once; a looping one then goes round whole.
      p.tail = std::make_unique<Mix_Chunk>();
      p.tail->allocated = 0;
      p.tail->abuf = c.pcm.data() + offset;
      p.tail->alen = uint32_t(c.pcm.size() - offset);
      p.tail->volume = MIX_MAX_VOLUME;
      chunk = p.tail.get();
    }
  }
  Mix_Volume(channel, 0);  // the right volume follows in Update, before the mixer runs again
  const int loops = p.loop && !p.tail ? -1 : 0;
  if (Mix_PlayChannel(channel, chunk, loops) < 0) {
    Log::Warning("audio: clip " + s.voice.clip->name() + " did not start: " + Mix_GetError());
    return;
  }
  channelOwner_[size_t(channel)] = s.voice.id;
  voices_.emplace(s.voice.id, std::move(p));
}

void SdlMixerDevice::Update(Playing& p, const AudioMix& mix, const AudioMix::Source& s) {
  float gain = 1.0f;
  uint8_t left = 255, right = 255;
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    const Vec3 toSource = s.position - mix.listenerPosition;
    const float distance = glm::length(toSource);
    gain = 1.0f + (DistanceGain(s, distance) - 1.0f) * blend;
    if (distance > 1e-4f) {
      const Vec3 right3 = mix.listenerRotation * Vec3(1, 0, 0);
      const float pan = std::clamp(glm::dot(toSource / distance, right3), -1.0f, 1.0f) * blend;
      left = uint8_t(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
      right = uint8_t(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    }
  }
  const float level = std::clamp(s.voice.volume, 0.0f, 1.0f) * std::clamp(mix.masterVolume, 0.0f, 1.0f) * gain;
  const int volume = int(std::lround(level * MIX_MAX_VOLUME));
  if (volume != p.volume) {
    Mix_Volume(p.channel, volume);
    p.volume = volume;
  }
  if (left != p.left || right != p.right) {
    Mix_SetPanning(p.channel, left, right);
    p.left = left;
    p.right = right;
  }
  p.modelPaused = s.voice.paused;
  ApplyPause(p);
  // The rest of a clip that began mid-way has run out: a looping voice goes on from the start.
  if (p.loop && p.tail && !Mix_Playing(p.channel)) {
    if (Converted* c = ChunkFor(p.clip)) {
      p.tail.reset();
      Mix_PlayChannel(p.channel, c->chunk, -1);
      // A channel that ends drops its effects; the panning goes on again with the next mix.
      p.left = p.right = 255;
      p.paused = false;
      ApplyPause(p);
    }
  }
}

void SdlMixerDevice::ApplyPause(Playing& p) {
  const bool paused = p.modelPaused || suspended_;
  if (paused == p.paused) return;
  paused ? Mix_Pause(p.channel) : Mix_Resume(p.channel);
  p.paused = paused;
}

void SdlMixerDevice::Submit(const AudioMix& mix) {
  for (auto& [id, p] : voices_) p.seen = false;
  for (const AudioMix::Source& s : mix.sources) {
    if (!s.voice.clip || s.voice.id == 0) continue;
    auto it = voices_.find(s.voice.id);
    if (it == voices_.end()) {
      Converted* c = ChunkFor(s.voice.clip);
      if (!c) continue;
      Start(s, *c);
      it = voices_.find(s.voice.id);
      if (it == voices_.end()) continue;
    }
    it->second.seen = true;
    Update(it->second, mix, s);
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    Mix_HaltChannel(it->second.channel);  // also drops the channel's panning
    channelOwner_[size_t(it->second.channel)] = 0;
    it = voices_.erase(it);
  }
}

void SdlMixerDevice::SetSuspended(bool suspended) {
  suspended_ = suspended;
  for (auto& [id, p] : voices_) ApplyPause(p);
}

std::optional<SdlMixerDevice::VoiceState> SdlMixerDevice::Voice(uint64_t voiceId) const {
  auto it = voices_.find(voiceId);
  if (it == voices_.end()) return std::nullopt;
  const int ch = it->second.channel;
  return VoiceState{ch, Mix_Volume(ch, -1), Mix_Playing(ch) != 0, Mix_Paused(ch) != 0};
}

}  // namespace eng
