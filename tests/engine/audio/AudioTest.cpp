// Clips from real WAV files, sources playing on unscaled frame time, the global listener volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

#include "tests/support/RegistryFields.h"

namespace {

using namespace eng;

// A 16-bit PCM WAV file of a 440 Hz tone, `frames` samples per channel at `rate`.
void WriteWav(const std::filesystem::path& file, int rate, int channels, int frames) {
  auto put32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per 16-bit sample: click.wav has 4000 * 1 * 2 = 8000 bytes of sound, music.wav 22050
  // * 2 * 2 = 88200.
  const uint32_t dataBytes = uint32_t(frames * channels * 2);
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. The
  // helpers write integers in the host's byte order, which matches the format on a little-endian
  // machine.
  put32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  // Length of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, uint16_t(channels));
  put32(o, uint32_t(rate));
  // Bytes per second, then bytes per frame across the channels: 88200 and 4 for the stereo file.
  // Both must agree with the rate, channel count and sample width around them.
  put32(o, uint32_t(rate * channels * 2));
  put16(o, uint16_t(channels * 2));
  put16(o, 16);
  o.write("data", 4);
  put32(o, dataBytes);
  // Samples are interleaved, with the same value written to each channel of a frame. The value
  // goes through int16_t first because converting a negative double straight to an unsigned type
  // is undefined.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) put16(o, uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

using testsupport::GetField;
using testsupport::NoRefs;
using testsupport::SetField;

// The directory is declared before the engine, so it is destroyed after it and the clip files
// outlast the engine that reads them. The constructor writes the files before it builds the
// engine.
struct AudioTest : ::testing::Test {
  testsupport::TempDir content;
  std::unique_ptr<Engine> engine;
  AudioTest() {
    std::filesystem::create_directories(content.path() / "audio");
    WriteWav(content.path() / "audio" / "click.wav", 8000, 1, 4000);    // 0.5 s
    WriteWav(content.path() / "audio" / "music.wav", 22050, 2, 22050);  // 1 s, stereo
    // The file exists but has no RIFF header, which separates a decoding failure from a missing
    // file. The temporary stream closes at the end of the statement, so the text is on disk at
    // once.
    std::ofstream(content.path() / "audio" / "broken.wav") << "not a wav file";
    engine = std::make_unique<Engine>(EngineConfig{.contentDir = content.path()});
    engine->NewScene("Test");
  }
  // A failed load is reported with the loader's own message. It uses EXPECT because ASSERT cannot
  // be used in a function that returns a value.
  std::shared_ptr<AudioClip> Clip(const std::string& name) {
    std::string error;
    auto c = AudioSystem::Get().Clip(name, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  // Builds the source on a hidden object so that the clip and playOnAwake are already set when the
  // component is first enabled. Added to a visible object, it would be enabled before either had
  // its value. An empty name leaves the source without a clip.
  AudioSource& Source(const std::string& clip, bool playOnAwake = false) {
    GameObject& o = GameObject::Create("Speaker");
    o.SetActive(false);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.playOnAwake = playOnAwake;
    s.clip = clip.empty() ? nullptr : Clip(clip);
    o.SetActive(true);
    return s;
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
};

TEST_F(AudioTest, ClipsLoadFromWavFilesAndAreSharedByName) {
  auto click = Clip("click");
  // 4000 samples at 8000 per second last 0.5 s.
  EXPECT_FLOAT_EQ(click->length(), 0.5f);
  EXPECT_EQ(click->samples(), 4000);
  EXPECT_EQ(click->frequency(), 8000);
  EXPECT_EQ(click->channels(), 1);
  EXPECT_EQ(click->data().size(), 8000u);
  auto music = Clip("music");
  EXPECT_FLOAT_EQ(music->length(), 1.0f);
  EXPECT_EQ(music->channels(), 2);

  AudioSource& s = Source("");
  std::string error;
  ASSERT_TRUE(SetField(s, "clip", "click", error)) << error;
  // The same pointer, not an equal copy: setting the field by name yields the clip that was loaded
  // directly.
  EXPECT_EQ(s.clip.get(), click.get());
  EXPECT_EQ(GetField(s, "clip"), "click");
  ASSERT_TRUE(SetField(s, "clip", nullptr, error));
  EXPECT_TRUE(GetField(s, "clip").is_null());
}

TEST_F(AudioTest, ClipsThatCannotBeLoadedAreErrors) {
  AudioSource& s = Source("");
  // The third name would lead back to the existing click.wav, yet it is refused for its form
  // before its target matters. The fourth value is not a string at all.
  const std::vector<std::pair<json, std::string>> cases = {
      {"missing", "cannot read audio clip " + (content.path() / "audio" / "missing.wav").string()},
      {"broken", "cannot read audio clip"},
      {"../audio/click", "not an audio clip name"},
      {3, "expected an audio clip's name"},
  };
  for (const auto& [value, expected] : cases) {
    std::string error;
    EXPECT_FALSE(SetField(s, "clip", value, error)) << value.dump();
    EXPECT_NE(error.find(expected), std::string::npos) << value.dump() << " gave: " << error;
  }
}

TEST_F(AudioTest, PlaybackRunsOnUnscaledFrameTimeAndStopsAtTheClipsEnd) {
  AudioSource& s = Source("click");
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  Time::SetTimeScale(0);  // a paused game still sounds
  // 15 frames of 1/60 s make 0.25 s; the next 14 bring it to 29/60 = 0.483 s, just short of the
  // end.
  Frames(15);
  EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
  Frames(14);
  EXPECT_TRUE(s.isPlaying());
  Frames(2);  // 31 frames: past 0.5 s
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_EQ(GetField(s, "isPlaying"), false);

  s.loop = true;
  s.Play();
  // 40 frames are 0.667 s, so the 0.5 s loop has wrapped once and stands at 0.167 s.
  Frames(40);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 40.0f / 60 - 0.5f, 1e-3f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayRestartsPauseHoldsAndSeekingIsClamped) {
  AudioSource& s = Source("click");
  s.Play();
  Frames(12);
  // Play on a source that is already sounding starts again from zero instead of carrying on from
  // 0.2 s.
  s.Play();
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  Frames(6);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  // The position stays at the 6 frames (0.1 s) played before the pause, however long the pause
  // lasts.
  Frames(60);
  EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  // Seeking past the end stops at the clip's length, and volume is held between 0 and 1 by the
  // setter and by the registry field alike.
  s.SetTime(9);
  EXPECT_FLOAT_EQ(s.time(), 0.5f);
  s.SetVolume(3);
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);
  std::string error;
  ASSERT_TRUE(SetField(s, "volume", -1, error));
  EXPECT_EQ(GetField(s, "volume"), 0.0);
}

TEST_F(AudioTest, PlayOnAwakeStartsAtEnableAndHidingStops) {
  AudioSource& s = Source("music", /*playOnAwake=*/true);
  EXPECT_TRUE(s.isPlaying());
  Frames(6);
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  // Marks the log position first, so that the check below sees only lines written by this refused
  // call.
  const int64_t mark = Log::Next();
  s.Play();  // hidden: refused
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(Log::Contains("AudioSource on /Speaker cannot play while it is disabled or hidden", mark));
  // Showing the object triggers playOnAwake again, from the beginning; the 0.1 s played before
  // hiding is not resumed.
  s.gameObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);

  AudioSource& quiet = Source("music", /*playOnAwake=*/false);
  EXPECT_FALSE(quiet.isPlaying());
  AudioSource& empty = Source("", /*playOnAwake=*/true);
  EXPECT_FALSE(empty.isPlaying());
}

TEST_F(AudioTest, AnInstantiatedCopyOfAPlayingSourceStartsStopped) {
  AudioSource& s = Source("music");
  s.SetVolume(0.4f);
  s.Play();
  Frames(6);
  // The copy takes over the volume and shares the clip, but not the playing state. Afterwards the
  // two advance separately: the original reaches 12 frames (0.2 s) while the copy has 6 (0.1 s).
  AudioSource& copy = *Instantiate(s.gameObject()).GetComponent<AudioSource>();
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_FLOAT_EQ(copy.volume(), 0.4f);
  EXPECT_EQ(copy.clip.get(), s.clip.get());
  copy.Play();
  Frames(6);
  EXPECT_NEAR(copy.time(), 0.1f, 1e-4f);
  EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
}

TEST_F(AudioTest, AOneShotPlaysOverTheClipWithoutReplacingIt) {
  AudioSource& s = Source("music");
  auto click = Clip("click");
  // A one-shot alone makes the source count as playing, though its own clip has not been started.
  s.PlayOneShot(click, 0.5f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.clip->name(), "music");
  s.Play();
  // The source's own clip comes first in the mix even though the one-shot was started before it.
  AudioMix mix = AudioSystem::Get().CurrentMix();
  ASSERT_EQ(mix.sources.size(), 2u);
  EXPECT_EQ(mix.sources[0].voice.clip->name(), "music");
  EXPECT_EQ(mix.sources[1].voice.clip->name(), "click");
  EXPECT_FLOAT_EQ(mix.sources[1].voice.volume, 0.5f);
  // 31 frames are 0.517 s, past the 0.5 s click but inside the 1 s music; 30 more make 1.017 s and
  // end that too.
  Frames(31);  // the click is over; the music goes on
  mix = AudioSystem::Get().CurrentMix();
  ASSERT_EQ(mix.sources.size(), 1u);
  EXPECT_EQ(mix.sources[0].voice.clip->name(), "music");
  Frames(30);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(AudioSystem::Get().CurrentMix().sources.empty());
}

TEST_F(AudioTest, ListenerVolumeIsGlobalAndReported) {
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
  const TypeInfo* listener = Registry::Get().Find("AudioListener");
  NoRefs refs;
  std::string error;
  // The volume is static, so the field is set without an instance.
  ASSERT_TRUE(listener->Field("volume")->set(nullptr, 0, refs, error)) << error;
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  EXPECT_EQ((*automation::Find("platform.audio"))(json::object()), (json{{"listener_volume", 0.0}}));
  EXPECT_FLOAT_EQ(AudioSystem::Get().CurrentMix().masterVolume, 0.0f);

  // A new engine is a new run: the volume starts at 1 again.
  engine.reset();
  // The first engine is gone before this one is built, so the two never exist together. The
  // content directory still belongs to the fixture.
  Engine fresh(EngineConfig{.contentDir = content.path()});
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

}  // namespace
