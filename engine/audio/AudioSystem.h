#pragma once
// The engine service behind audio: clips by name, the sources that play, and the device that
// sounds them (none in headless runs, where playback is still modelled, silently).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSystem final : public System {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  /// The current engine's audio system; throws when no engine runs.
  static AudioSystem& Get();

  /// The clip of that name, loaded from content/audio/<name>.wav on first use; nullptr with `error`.
  std::shared_ptr<AudioClip> Clip(const std::string& name, std::string& error);

  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice* device() const { return device_.get(); }

  /// Source side: a source started playing and needs advancing each frame.
  void Track(AudioSource& source);
  /// The mix as a device would get it now.
  AudioMix CurrentMix();

  void OnFrameStart() override;
  void OnLateFrame() override;
  void OnShutdown() override;

 private:
  std::filesystem::path contentDir_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> playing_;
};

}  // namespace eng
