// The world presets as the player sees them in the real gameplay scene, drawn on an offscreen GL
// context at a fixed seed: each surface set, the night and each weather change the picture the
// way they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/gfx/GlRenderBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LightningFlash.h"
#include "engine/vehicle/camera/VehicleCameraManager.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "game/world/EnviormentSetting.h"
#include "game/world/SelectionMenuController.h"
#include "tests/game/play/GamePlayScene.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 180;

struct Look {
  eng::Vec3 ground{0.0f};  // mean colour of the lower half of the frame (road and ground)
  float brightness = 0.0f;  // mean over the whole frame
};

float Luma(const eng::Color& c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

class PresetLooks : public gameplaytest::GamePlayScene {
 public:
  eng::GlRenderBackend* backend = nullptr;

  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  /// Task 0 (a clear summer afternoon) settled for a second, with the HUD hidden so only the
  /// world is measured, drawn at quality 2.
  void Open() {
    eng::Screen::SetResolution(kW, kH, false);
    eng::QualitySettings::SetQualityLevel(2);
    auto b = std::make_unique<eng::GlRenderBackend>(eng::gl::GlContext::CreateOffscreen(kW, kH));
    backend = b.get();
    eng::RenderSystem::Get().SetBackend(std::move(b));
    Start({{"SelectedTask", 0}});
    Frame(60);
    At("/Canvas").SetActive(false);
  }
  SelectionMenuController& Presets() { return *At("/WorldPresets").GetComponent<SelectionMenuController>(); }

  /// Draws the current state without moving game time (so particles and the camera stand still).
  eng::gl::Image Still() {
    engine->Frame(0.0);
    engine->Frame(0.0);
    eng::gl::Image img;
    EXPECT_TRUE(backend->renderer().ReadLastFrame(img));
    return img;
  }
  static Look Measure(const eng::gl::Image& img) {
    Look l;
    double lum = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const eng::Color c = img.At(x, y);
        lum += Luma(c);
        if (y >= img.height / 2) l.ground += eng::Vec3(c);
      }
    }
    l.brightness = float(lum / (img.width * img.height));
    l.ground /= float(img.width * (img.height - img.height / 2));
    return l;
  }
  /// Pixels of the frame's box [x0, x1) × [y0, y1) (shares of its width and height) whose
  /// brightness differs by more than `by` between two frames.
  static int Changed(const eng::gl::Image& a, const eng::gl::Image& b, float x0, float x1, float y0, float y1,
                     float by = 0.04f) {
    int n = 0;
    for (int y = int(y0 * kH); y < int(y1 * kH); ++y)
      for (int x = int(x0 * kW); x < int(x1 * kW); ++x) n += std::abs(Luma(a.At(x, y)) - Luma(b.At(x, y))) > by;
    return n;
  }
  /// The last frame drawn, as docs/<name> when TRUCK_SHOTS_DIR is set (how the pictures are made).
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("TRUCK_SHOTS_DIR")) {
      EXPECT_TRUE(backend->renderer().CaptureToPng(std::filesystem::path(dir) / name, 2)) << name;
    }
  }
  /// Pixels that a shown effect changes: the same still frame with `effect` shown and hidden.
  int EffectPixels(const std::string& effect) {
    At(effect).SetActive(true);
    const eng::gl::Image with = Still();
    At(effect).SetActive(false);
    const eng::gl::Image without = Still();
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += std::abs(Luma(with.At(x, y)) - Luma(without.At(x, y))) > 0.04f;
    return n;
  }
};

TEST_F(PresetLooks, SurfaceSetsNightAndWeatherShowAsTheyShould) {
  Open();
  ASSERT_EQ(Shown("/Weather/Rain"), false);
  const Look summer = Measure(Still());
  EXPECT_GT(summer.ground.y, summer.ground.x) << "summer grass is green";
  EXPECT_GT(summer.brightness, 0.3f);

  Presets().DirtTexture();
  const Look dirt = Measure(Still());
  EXPECT_GT(dirt.ground.x, dirt.ground.z + 0.03f) << "dirt is brown";
  EXPECT_GT(dirt.ground.x, summer.ground.x + 0.05f) << "earth instead of grass and asphalt";

  Presets().SnowTexture();
  const Look snow = Measure(Still());
  const float snowLuma = Luma(eng::Color(snow.ground, 1)), summerLuma = Luma(eng::Color(summer.ground, 1));
  EXPECT_GT(snowLuma, summerLuma + 0.2f) << "snow is bright";
  EXPECT_LT(std::abs(snow.ground.x - snow.ground.z), 0.12f) << "and white, not coloured";

  Presets().SummerTexture();
  Presets().WeatherSelection(0);
  Presets().TimeLine(3);  // 20 h
  const Look night = Measure(Still());
  EXPECT_LT(night.brightness, summer.brightness * 0.4f) << "night is dark";
  Presets().TimeLine(1);

  // Rain and snow are particles: a still frame with the effect shown against the same frame
  // without it. Each covers a visible share of the view but never hides it.
  const int rain = EffectPixels("/Weather/Rain");
  const int flakes = EffectPixels("/Weather/Snowfall");
  EXPECT_GT(rain, kW * kH / 200) << "rain streaks show";
  EXPECT_LT(rain, kW * kH / 3);
  EXPECT_GT(flakes, kW * kH / 200) << "snowflakes show";
  EXPECT_LT(flakes, kW * kH / 3);

  // Fog greys the distance: the upper middle of the frame (the far hills) loses its colour.
  const auto saturation = [](const eng::gl::Image& img) {
    double sum = 0;
    for (int y = kH / 4; y < kH / 2; ++y)
      for (int x = 0; x < kW; ++x) {
        const eng::Color c = img.At(x, y);
        sum += std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
      }
    return sum / (kW * kH / 4);
  };
  const double clear = saturation(Still());
  Presets().WeatherSelection(2);
  const double foggy = saturation(Still());
  EXPECT_LT(foggy, clear * 0.7) << "fog";
}

// A storm: at some moment within its interval the lightning lights the whole dark frame for a
// moment, and the thunder follows it on the storm's audio source.
TEST_F(PresetLooks, AStormsLightningBrightensTheFrameForItsFlashAndItsThunderFollows) {
  Open();
  Presets().WeatherSelection(1);
  eng::GameObject& storm = At("/Weather/ThunderStorm");
  ASSERT_TRUE(storm.activeInHierarchy());
  auto& lightning = *storm.GetComponent<eng::LightningFlash>();
  auto& thunder = *storm.GetComponent<eng::AudioSource>();
  const Look dark = Measure(Still());

  int waited = 0;
  for (; !lightning.flashing() && waited < 60 * 16; ++waited) Frame();
  ASSERT_TRUE(lightning.flashing()) << "no flash in 16 s of a storm";
  const Look lit = Measure(Still());
  Keep("looks-storm-flash.png");
  EXPECT_GT(lit.brightness, dark.brightness * 1.3f) << "the flash lights the frame";
  EXPECT_FALSE(thunder.isPlaying()) << "sound comes after light";

  Frame(15);  // 0.25 s: the 0.2 s flash is over
  EXPECT_FALSE(lightning.flashing());
  const Look after = Measure(Still());
  EXPECT_LT(after.brightness, dark.brightness * 1.15f) << "and the storm is dark again";

  Frame(36);  // 0.6 s more: 0.85 s after the flash, past the thunder's 0.7 s
  ASSERT_TRUE(thunder.isPlaying()) << "the thunder follows the flash";
  ASSERT_TRUE(thunder.clip);
  EXPECT_EQ(thunder.clip->name(), "thunder");
  bool mixed = false;
  for (const auto& source : eng::AudioSystem::Get().CurrentMix().sources)
    mixed = mixed || (source.voice.clip && source.voice.clip->name() == "thunder");
  EXPECT_TRUE(mixed) << "the thunder is in what the device is given to sound";
}

// On dirt the truck kicks up dust behind its wheels while it moves, and none while it stands.
TEST_F(PresetLooks, DustRisesBehindTheWheelsOfATruckMovingOnDirt) {
  Open();
  Presets().DirtTexture();
  ASSERT_TRUE(Shown("/Weather/Dust"));
  // The chase view from behind: the truck fills the lower middle of the frame, and the road behind
  // its rear wheels lies in the lower third, between it and the camera.
  const auto dustPixels = [&] {
    const eng::gl::Image with = Still();
    At("/Weather/Dust").SetActive(false);
    const eng::gl::Image without = Still();
    At("/Weather/Dust").SetActive(true);
    return Changed(with, without, 0.2f, 0.8f, 0.45f, 1.0f, 0.1f);
  };
  Frame(30);
  EXPECT_EQ(dustPixels(), 0) << "a standing truck raises no dust";

  auto& body = *At("/Vehicles/PlainTruck").GetComponent<eng::Rigidbody>();
  for (int i = 0; i < 60; ++i) {  // a second at 10 m/s along the road
    body.SetVelocity(At("/Vehicles/PlainTruck").transform().Forward() * 10.0f);
    Frame();
  }
  Still();
  Keep("looks-dust.png");
  const int dust = dustPixels();
  // The box holds 0.6 × 0.55 of the 320 × 180 frame, 19 008 pixels; the dust brightens at least
  // 5 % of it by more than 0.1 (it measured 18 % at this seed).
  EXPECT_GT(dust, 950) << "dust behind the wheels";
  EXPECT_LT(dust, 19008 / 2) << "without hiding the road";
}

// At night the headlights throw their light on the road ahead of the truck; by day they hardly
// show. The chase view looks over the truck's back, where its own body hides the lit road, so the
// camera stands ahead of the truck at the roadside, looking back at it.
TEST_F(PresetLooks, AtNightTheHeadlightBeamsLightTheRoadAhead) {
  Open();
  eng::GameObject& rig = At("/CameraRig");
  for (eng::Behaviour* b : rig.GetComponentsInChildren<eng::Behaviour>()) b->SetEnabled(false);
  eng::Transform& truck = At("/Vehicles/PlainTruck").transform();
  eng::Transform& eye = rig.transform();
  eye.SetPosition(truck.GetPosition() + truck.Forward() * 16.0f + truck.Right() * 5.0f + eng::Vec3(0, 3, 0));
  eye.LookAt(truck.GetPosition() + truck.Forward() * 4.0f);
  const std::string shell = "/Vehicles/PlainTruck/Body/Shell/";
  // Where the beams change the frame, and how many times brighter they make it there.
  struct Beam {
    int pixels = 0;
    double gain = 0;
  };
  const auto beams = [&] {
    const eng::gl::Image with = Still();
    At(shell + "HeadlightBeamL").SetActive(false);
    At(shell + "HeadlightBeamR").SetActive(false);
    const eng::gl::Image without = Still();
    At(shell + "HeadlightBeamL").SetActive(true);
    At(shell + "HeadlightBeamR").SetActive(true);
    Beam b;
    double lit = 0, unlit = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float a = Luma(with.At(x, y)), c = Luma(without.At(x, y));
        if (std::abs(a - c) <= 0.04f) continue;
        ++b.pixels;
        lit += a;
        unlit += c;
      }
    b.gain = unlit > 0 ? lit / unlit : 0;
    return b;
  };
  const Beam day = beams();
  Presets().TimeLine(3);  // 20 h
  const Beam night = beams();
  Still();
  Keep("looks-headlights-night.png");
  // The lit road ahead covers about 5 % of the 320 × 180 frame from here; at least 2 %.
  EXPECT_GT(night.pixels, 1152) << "the beams light the road ahead";
  EXPECT_GT(night.gain, 3.0) << "at night the lit road is more than three times as bright as the unlit";
  EXPECT_GT(night.gain, day.gain * 1.5) << "and stands out far more than by day";
}

// The player's own view at night: the chase camera over the truck's back cannot see the strips
// right ahead of the cab, but the headlights' spot lights reach the verges and whatever stands on
// the road 20 m and more ahead. By day they add nothing.
TEST_F(PresetLooks, AtNightTheChaseViewShowsWhatTheHeadlightsLightAhead) {
  Open();
  const std::string shell = "/Vehicles/PlainTruck/Body/Shell/";
  // Pixels of the upper half of the frame (beyond the truck) that the spot lights change.
  const auto lit = [&] {
    const eng::gl::Image with = Still();
    for (const char* o : {"HeadlightSpotL", "HeadlightSpotR"}) At(shell + o).SetActive(false);
    const eng::gl::Image without = Still();
    for (const char* o : {"HeadlightSpotL", "HeadlightSpotR"}) At(shell + o).SetActive(true);
    return Changed(with, without, 0.0f, 1.0f, 0.0f, 0.5f);
  };
  EXPECT_EQ(lit(), 0) << "no spot light shows in the afternoon sun";
  Presets().TimeLine(3);  // 20 h
  Frame(30);
  const int night = lit();
  Still();
  Keep("looks-headlights-chase.png");
  // The upper half holds 28 800 pixels; the lights change about 12 % of it (3 520 at this seed),
  // at least 4 %.
  EXPECT_GT(night, 1152) << "the lit verges and the gate ahead";
}

}  // namespace
