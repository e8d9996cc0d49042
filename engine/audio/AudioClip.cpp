/*
 * Loads a WAV file into a clip that holds its own copy of the bytes, and lets data name a clip
 * instead of holding its samples. Reading a name asks AudioSystem for the clip; writing gives back
 * the name alone.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name, std::string& error) {
  SDL_AudioSpec wavSpec{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wavSpec, &buffer, &bytes)) {
    error = "cannot read audio clip " + file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->frequency_ = wavSpec.freq;
  clip->channels_ = wavSpec.channels;
  clip->format_ = wavSpec.format;
  // A frame is one sample per channel: 16-bit stereo takes 2 * 2 = 4 bytes, so 176400 bytes are
  // 44100 frames.
  const int frameBytes = int(SDL_AUDIO_BITSIZE(wavSpec.format) / 8) * std::max<int>(1, wavSpec.channels);
  clip->samples_ = frameBytes > 0 ? int64_t(bytes) / frameBytes : 0;
  clip->data_.assign(buffer, buffer + bytes);
  SDL_FreeWAV(buffer);
  return clip;
}

json Codec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& c) {
  if (!c) return nullptr;
  return c->name();
}

bool Codec<std::shared_ptr<AudioClip>>::Read(const json& j, std::shared_ptr<AudioClip>& c, RefResolver&,
                                             std::string& error) {
  if (j.is_null()) {
    c = nullptr;
    return true;
  }
  if (!j.is_string()) {
    error = "expected an audio clip's name (a file content/audio/<name>.wav) or null";
    return false;
  }
  // Goes through a local so that a failed load leaves the field's previous clip in place.
  auto clip = AudioSystem::Get().Clip(j.get<std::string>(), error);
  if (!clip) return false;
  c = std::move(clip);
  return true;
}

}  // namespace eng
