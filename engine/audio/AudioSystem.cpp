/*
 * Loads clips by name and keeps them for reuse, and turns the sources that play into one mix per
 * frame. A source joins the list through Track. OnFrameStart moves it on and drops it once it has
 * ended, then OnLateFrame hands a fresh mix to the device if one is set. Get reaches the newest
 * system through a pointer that the constructor sets.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
AudioSystem* g_audio = nullptr;

// Clip names reach the file system; keep them a plain file name inside content/audio/.
bool IsSafeClipName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '.' || name.front() == ' ') return false;
  // Read as unsigned, so UTF-8 bytes from 0x80 up pass; as a signed char they would be negative
  // and fail the < 0x20 test.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\' || ch == ':') return false;
  return true;
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : contentDir_(engine.config().contentDir.empty() ? std::filesystem::path(TRUCK_SOURCE_DIR) / "content"
                                                     : engine.config().contentDir) {
  g_audio = this;
  AudioListener::volume = 1.0f;  // each engine starts as a new process would
}

AudioSystem::~AudioSystem() {
  // A newer system may have taken the pointer over; the end of an older one must leave it alone.
  if (g_audio == this) g_audio = nullptr;
}

AudioSystem& AudioSystem::Get() {
  if (!g_audio) throw std::logic_error("no engine with an audio system is running");
  return *g_audio;
}

std::shared_ptr<AudioClip> AudioSystem::Clip(const std::string& name, std::string& error) {
  // Only names that passed the check and loaded are in the map, so a hit needs no second check.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (!IsSafeClipName(name)) {
    error = "\"" + name + "\" is not an audio clip name (a plain file name is expected)";
    return nullptr;
  }
  auto clip = AudioClip::LoadWav(contentDir_ / "audio" / (name + ".wav"), name, error);
  // A failed load is not remembered, so the next request for that name tries the file again.
  if (clip) clips_[name] = clip;
  return clip;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

void AudioSystem::Track(AudioSource& source) {
  const Ref<AudioSource> ref(source);
  // A source listed twice would advance twice per frame and put its voices in the mix twice.
  if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
}

void AudioSystem::OnFrameStart() {
  // The time since the last frame, before any game code runs: a clip started last frame has
  // sounded for exactly this long.
  const float dt = Time::unscaledDeltaTime();
  for (const Ref<AudioSource>& r : playing_)
    if (AudioSource* s = r.get()) s->Advance(dt);
  // Runs after the advance, which may have ended a clip. A paused source stays listed, because
  // SdlMixerDevice halts a voice that is absent from the mix and frees its channel.
  std::erase_if(playing_, [](const Ref<AudioSource>& r) {
    const AudioSource* s = r.get();
    return !s || (!s->isPlaying() && !s->isPaused());
  });
}

AudioMix AudioSystem::CurrentMix() {
  AudioMix mix;
  mix.masterVolume = std::clamp(AudioListener::volume, 0.0f, 1.0f);
  if (AudioListener* l = AudioListener::Active()) {
    mix.listenerPosition = l->transform().GetPosition();
    mix.listenerRotation = l->transform().GetRotation();
  }
  std::vector<AudioVoice> voices;
  for (const Ref<AudioSource>& r : playing_) {
    const AudioSource* s = r.get();
    if (!s) continue;
    // The buffer is shared by all sources; this drops the moved-from voices of the previous one.
    voices.clear();
    s->CollectVoices(voices);
    for (AudioVoice& v : voices)
      mix.sources.push_back({std::move(v), s->transform().GetPosition(), s->spatialBlend, s->rolloffMode,
                             s->minDistance, s->maxDistance});
  }
  return mix;
}

void AudioSystem::OnLateFrame() {
  if (device_) device_->Submit(CurrentMix());
}

void AudioSystem::OnShutdown() { device_.reset(); }

TRUCK_SYSTEM(AudioSystem, 800);

namespace {
automation::json AudioReport(const automation::json&) {
  return automation::json{{"listener_volume", AudioListener::volume}};
}
}  // namespace

// The audio part of the `platform` answer; `platform` merges it in.
TRUCK_AUTOMATION_OP(platform_audio, "platform.audio", AudioReport);

}  // namespace eng
