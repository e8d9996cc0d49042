#pragma once
// Sound clips: PCM samples loaded from content/audio/<name>.wav. Clips are shared by name within
// an engine, like materials; a field of clip type names the clip in data.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"

namespace eng {

class AudioClip {
 public:
  /// Loads a WAV file; nullptr with `error` set when it cannot be read.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name, std::string& error);

  const std::string& name() const { return name_; }
  /// Seconds of sound.
  float length() const { return frequency_ > 0 ? float(double(samples_) / double(frequency_)) : 0.0f; }
  /// Sample frames (one sample per channel each).
  int64_t samples() const { return samples_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// The SDL audio format of `data` (AUDIO_S16LSB, AUDIO_U8, AUDIO_F32LSB, ...).
  uint16_t format() const { return format_; }
  /// Interleaved samples as the file held them.
  const std::vector<uint8_t>& data() const { return data_; }

 private:
  std::string name_;
  int64_t samples_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  uint16_t format_ = 0;
  std::vector<uint8_t> data_;
};

/// A clip field: the clip's name in data (loaded from content/audio/<name>.wav; a missing file is
/// an error), or null for none.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
  static std::string TypeName() { return "audio clip"; }
  static json Write(const std::shared_ptr<AudioClip>& c);
  static bool Read(const json& j, std::shared_ptr<AudioClip>& c, RefResolver& refs, std::string& error);
};

}  // namespace eng
