#pragma once
// Where sound goes. The headless runner has no device (silent); the SDL2_mixer device plugs in
// with AudioSystem::SetDevice and is handed the whole mix after every frame.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

namespace eng {

struct AudioMix {
  float masterVolume = 1.0f;  // AudioListener::volume
  Vec3 listenerPosition{0.0f};
  Quat listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
  struct Source {
    AudioVoice voice;
    Vec3 position{0.0f};
    float spatialBlend = 0;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float minDistance = 1, maxDistance = 500;
  };
  std::vector<Source> sources;  // every voice that sounds or is paused
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Makes the device sound as `mix` says: starts voices with new ids, stops those no longer listed.
  virtual void Submit(const AudioMix& mix) = 0;
};

}  // namespace eng
