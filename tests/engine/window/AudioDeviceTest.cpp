// The SDL2_mixer device on SDL's dummy output (a real mixer and audio thread, no sound card).
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/device/SdlMixerDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::AudioMix;
using eng::SdlMixerDevice;

// Submits hand-built AudioMix snapshots to an SdlMixerDevice and reads back the channel, volume,
// playing and paused state it keeps for a voice. The voice id ties one snapshot to the next: a new
// id starts a sound, a repeated id updates the running one, and an id that is left out stops. The
// fixture takes two clips from the content folder through the engine's AudioSystem and opens a new
// device for each test. The last test gives that device to the AudioSystem, so engine frames do
// the submitting instead.
class AudioDeviceTest : public ::testing::Test {
 protected:
  AudioDeviceTest()
      : engine(eng::EngineConfig{.dataDir = tmp.path(), .contentDir = testsupport::SourceDir() / "content"}) {
    engine.NewScene("Test");
  }

  // The driver variable must be set before Open, because SDL reads it when its audio starts. A
  // failed assertion here also keeps the test body from running, so the tests can use the device
  // and both clips without checking them.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    device = SdlMixerDevice::Open(error);
    ASSERT_TRUE(device) << error;
    std::string clipError;
    click = eng::AudioSystem::Get().Clip("click", clipError);
    engineHum = eng::AudioSystem::Get().Clip("engine", clipError);
    ASSERT_TRUE(click && engineHum) << clipError;
  }

  // Leaves the spatial fields at their defaults, so a voice ignores its position until a test
  // raises spatialBlend.
  static AudioMix::Source Voice(uint64_t id, std::shared_ptr<eng::AudioClip> clip, float volume = 1.0f, bool loop = false,
                                bool paused = false) {
    AudioMix::Source s;
    s.voice = {id, std::move(clip), 0.0f, volume, loop, paused};
    return s;
  }

  // Declared before the engine because members are built in declaration order and the engine's
  // config reads tmp.path(). Destruction runs backwards, so the device closes before the engine
  // and the folder goes last.
  testsupport::TempDir tmp;
  eng::Engine engine;
  std::unique_ptr<SdlMixerDevice> device;
  std::shared_ptr<eng::AudioClip> click, engineHum;
};

TEST_F(AudioDeviceTest, NewVoicesStartAtTheirVolumeTimesTheListenerVolume) {
  AudioMix mix;
  mix.masterVolume = 0.5f;
  mix.sources = {Voice(1, engineHum, 1.0f, true), Voice(2, click, 0.5f)};
  device->Submit(mix);
  auto hum = device->Voice(1), tick = device->Voice(2);
  ASSERT_TRUE(hum && tick);
  EXPECT_TRUE(hum->playing);
  EXPECT_NE(hum->channel, tick->channel);
  // SDL_mixer volumes run from 0 to 128: 1.0 × 0.5 × 128 = 64 for the hum and 0.5 × 0.5 × 128 = 32
  // for the click.
  EXPECT_EQ(hum->volume, 64);
  EXPECT_EQ(tick->volume, 32);

  mix.masterVolume = 0.0f;  // the menus' sound switch
  // The ids are unchanged, so this has to reach voices that are already sounding.
  device->Submit(mix);
  EXPECT_EQ(device->Voice(1)->volume, 0);
}

TEST_F(AudioDeviceTest, VoicesNoLongerInTheMixStop) {
  AudioMix mix;
  mix.sources = {Voice(1, engineHum, 1.0f, true), Voice(2, engineHum, 1.0f, true)};
  device->Submit(mix);
  // Kept now because the device forgets voice 1 after the next Submit, and the channel number is
  // needed to ask SDL_mixer itself whether the sound stopped.
  const int channel = device->Voice(1)->channel;
  mix.sources.erase(mix.sources.begin());
  device->Submit(mix);
  EXPECT_FALSE(device->Voice(1));
  EXPECT_FALSE(Mix_Playing(channel));
  EXPECT_TRUE(device->Voice(2)->playing);
}

TEST_F(AudioDeviceTest, EachClipIsConvertedOnce) {
  AudioMix mix;
  mix.sources = {Voice(1, click), Voice(2, click), Voice(3, click)};
  device->Submit(mix);
  mix.sources = {Voice(4, click), Voice(5, engineHum)};
  device->Submit(mix);
  // Five voices use two clips. Voices 1 to 3 are gone by the second Submit, so the converted click
  // has to outlive the voices that first needed it.
  EXPECT_EQ(device->convertedClips(), 2u);
}

TEST_F(AudioDeviceTest, LoopingVoicesGoOnPastTheClipEndAndOneShotsEnd) {
  AudioMix mix;
  mix.sources = {Voice(1, click, 1.0f, true), Voice(2, click)};
  device->Submit(mix);
  // The click is 40 ms long; the dummy output plays in real time.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(device->Voice(1)->playing);
  // The wait is ten clip lengths. Voice 2 is still in the submitted mix, so its entry remains and
  // can be dereferenced; only its playing flag has dropped.
  EXPECT_FALSE(device->Voice(2)->playing);
}

TEST_F(AudioDeviceTest, PausedVoicesAndFocusLossPauseTheMixer) {
  AudioMix mix;
  mix.sources = {Voice(1, engineHum, 1.0f, true), Voice(2, engineHum, 1.0f, true, /*paused=*/true)};
  device->Submit(mix);
  EXPECT_FALSE(device->Voice(1)->paused);
  EXPECT_TRUE(device->Voice(2)->paused);

  // Suspension and a voice's own pause are separate reasons to be silent, and a voice sounds only
  // when neither holds. Voice 2 has both here, so lifting the suspension alone must not start it.
  device->SetSuspended(true);
  EXPECT_TRUE(device->Voice(1)->paused);
  mix.sources.push_back(Voice(3, click, 1.0f, true));
  device->Submit(mix);
  EXPECT_TRUE(device->Voice(3)->paused) << "a voice started while suspended waits";

  device->SetSuspended(false);
  EXPECT_FALSE(device->Voice(1)->paused);
  EXPECT_FALSE(device->Voice(3)->paused);
  EXPECT_TRUE(device->Voice(2)->paused) << "the game's own pause outlasts the focus";

  mix.sources[1].voice.paused = false;
  device->Submit(mix);
  EXPECT_FALSE(device->Voice(2)->paused);
}

TEST_F(AudioDeviceTest, PositionedVoicesFadeWithDistance) {
  AudioMix mix;
  AudioMix::Source far = Voice(1, engineHum, 1.0f, true);
  far.spatialBlend = 1.0f;
  far.position = eng::Vec3(0, 0, 4);
  far.minDistance = 1.0f;
  AudioMix::Source linear = Voice(2, engineHum, 1.0f, true);
  linear.spatialBlend = 1.0f;
  linear.rolloff = eng::AudioRolloffMode::Linear;
  linear.position = eng::Vec3(30, 0, 0);
  linear.minDistance = 10.0f;
  linear.maxDistance = 50.0f;
  AudioMix::Source flat = Voice(3, engineHum, 1.0f, true);
  flat.position = eng::Vec3(0, 0, 400);
  mix.sources = {far, linear, flat};
  device->Submit(mix);
  // Expected volumes take the listener at the origin: 1/4 × 128 = 32 for the first, and (50 − 30)
  // / (50 − 10) × 128 = 64 for the linear one.
  EXPECT_EQ(device->Voice(1)->volume, 32) << "inverse distance: a quarter at four times minDistance";
  EXPECT_EQ(device->Voice(2)->volume, 64) << "linear: half way between min and max";
  EXPECT_EQ(device->Voice(3)->volume, 128) << "spatial blend 0 plays flat";
}

TEST_F(AudioDeviceTest, ManyVoicesGetChannelsOfTheirOwn) {
  AudioMix mix;
  // Forty is well above the 8 channels SDL_mixer starts with, so the device has to provide more.
  // Looping keeps every voice busy, so no channel can be reused during the test.
  for (uint64_t id = 1; id <= 40; ++id) mix.sources.push_back(Voice(id, engineHum, 1.0f, true));
  device->Submit(mix);
  std::set<int> channels;
  for (uint64_t id = 1; id <= 40; ++id) {
    auto v = device->Voice(id);
    ASSERT_TRUE(v) << "voice " << id;
    EXPECT_TRUE(v->playing);
    channels.insert(v->channel);
  }
  EXPECT_EQ(channels.size(), 40u);
}

TEST_F(AudioDeviceTest, OnlyOneDeviceOpensAtATime) {
  // The fixture's device is still open, which is what makes this second Open fail.
  std::string error;
  EXPECT_FALSE(SdlMixerDevice::Open(error));
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

TEST_F(AudioDeviceTest, AnAudioSourceInTheSceneSoundsThroughTheDevice) {
  // Ownership moves to the AudioSystem on the next line and leaves `device` empty, so this plain
  // pointer is the way to keep querying it.
  SdlMixerDevice* raw = device.get();
  eng::AudioSystem::Get().SetDevice(std::move(device));
  eng::GameObject& o = eng::GameObject::Create("Horn");
  auto& source = o.AddComponent<eng::AudioSource>();
  source.playOnAwake = false;
  source.clip = engineHum;
  source.loop = true;
  source.SetVolume(0.5f);
  source.Play();
  engine.Frame(1.0 / 60);
  const eng::AudioMix mix = eng::AudioSystem::Get().CurrentMix();
  ASSERT_EQ(mix.sources.size(), 1u);
  // The AudioSystem picks the voice id, so it is read from the current mix.
  const uint64_t id = mix.sources[0].voice.id;
  ASSERT_TRUE(raw->Voice(id));
  EXPECT_TRUE(raw->Voice(id)->playing);
  EXPECT_EQ(raw->Voice(id)->volume, 64);

  source.Stop();
  // Stop alone does not reach the device; the voice disappears when the next frame submits a mix
  // without it.
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(raw->Voice(id));
}

}  // namespace
