// The world presets as the player sees them in the real gameplay scene, drawn on an offscreen GL
// context at a fixed seed: each surface set, the night and each weather change the picture the
// way they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/gfx/GlRenderBackend.h"
#include "engine/prefs/PlayerPrefs.h"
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

}  // namespace
