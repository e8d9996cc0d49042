// The pure parts of the renderer: sky colours by hour, the quality table, procedural textures,
// UTF-8 decoding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/gl/ProceduralTexture.h"
#include "engine/render/gl/QualitySettings.h"
#include "engine/render/gl/SkyColors.h"
#include "engine/render/gl/Utf8.h"

namespace eng::gl {
namespace {

// Calls the renderer's pure functions directly and compares what they return, mostly through
// bounds and relations between results rather than exact colours, so shades can be retuned within
// those limits. The sky tests sample a function of the hour, the quality test walks the levels in
// order, and the texture tests scan pixels. Small helpers reduce a result to something comparable:
// a channel sum without alpha, an average colour, or a list of decoded code points. No state is
// shared, so the tests can run in any order.
float Brightness(const Color& c) { return c.x + c.y + c.z; }

TEST(SkyColorsTest, DayIsBrightAndBlueNightIsDarkDawnAndDuskAreWarm) {
  const SkyState noon = SkyColors(12.0f), midnight = SkyColors(0.0f);
  EXPECT_GT(noon.sky.z, noon.sky.x);
  EXPECT_GT(Brightness(noon.sky), 3.0f * Brightness(midnight.sky));
  EXPECT_GT(Brightness(noon.ambient), Brightness(midnight.ambient));
  // One hour on each side of the day: red must exceed blue in both the sky and the sunlight.
  for (float hour : {6.5f, 17.8f}) {
    const SkyState s = SkyColors(hour);
    EXPECT_GT(s.sky.x, s.sky.z) << hour;
    EXPECT_GT(s.sunColor.x, s.sunColor.z) << hour;
  }
}

TEST(SkyColorsTest, SunRisesInTheEastCulminatesAndSetsInTheWest) {
  const SkyState noon = SkyColors(12.0f);
  // The direction is that of the travelling light, so down is negative y. For a unit vector, -0.7
  // puts the sun more than about 44 degrees above the horizon.
  EXPECT_LT(noon.sunDirection.y, -0.7f) << "light comes down from high up";
  EXPECT_NEAR(noon.sunIntensity, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(noon.sunDirection), 1.0f, 1e-5f);
  // Light travels away from the sun: westwards (-X) in the morning, eastwards in the afternoon.
  EXPECT_LT(SkyColors(9.0f).sunDirection.x, 0.0f);
  EXPECT_GT(SkyColors(15.0f).sunDirection.x, 0.0f);
  // Compared with exactly zero: at night the sun has to be off, not merely faint.
  for (float hour : {0.0f, 3.0f, 20.0f, 23.5f}) {
    EXPECT_EQ(SkyColors(hour).sunIntensity, 0.0f) << hour;
  }
  EXPECT_GT(SkyColors(14.5f).sunIntensity, 0.9f);
  EXPECT_GT(SkyColors(6.5f).sunIntensity, 0.0f);
  EXPECT_LT(SkyColors(6.5f).sunIntensity, SkyColors(9.0f).sunIntensity);
}

TEST(SkyColorsTest, HoursWrapAroundTheDay) {
  // Whole days are added or removed until the hour fits: 48.5 - 48 = 0.5 and -6 + 24 = 18.
  const std::pair<float, float> same[] = {
      {24.0f, 0.0f}, {-6.0f, 18.0f}, {30.0f, 6.0f}, {48.5f, 0.5f}};
  for (const auto& [a, b] : same) {
    const SkyState x = SkyColors(a), y = SkyColors(b);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(x.sky[k], y.sky[k], 1e-4f) << a << " vs " << b;
      EXPECT_NEAR(x.sunDirection[k], y.sunDirection[k], 1e-4f) << a << " vs " << b;
    }
  }
  // A NaN hour gives noon's intensity. Had NaN passed through to the result, this comparison would
  // fail.
  EXPECT_NEAR(SkyColors(NAN).sunIntensity, SkyColors(12.0f).sunIntensity, 1e-6f);
}

TEST(SkyColorsTest, ChangesSmoothlyThroughTheDay) {
  SkyState prev = SkyColors(0.0f);
  // Steps of 0.01 hour, with the hour computed from the integer so rounding errors do not add up.
  // The last step goes from 23.99 to 24, which also covers the wrap at midnight.
  for (int step = 1; step <= 2400; ++step) {
    const float hour = static_cast<float>(step) * 0.01f;
    const SkyState s = SkyColors(hour);
    for (int k = 0; k < 3; ++k) {
      ASSERT_LT(std::abs(s.sky[k] - prev.sky[k]), 0.01f) << "sky jumps at " << hour;
      ASSERT_LT(std::abs(s.ambient[k] - prev.ambient[k]), 0.01f) << "ambient jumps at " << hour;
    }
    ASSERT_LT(std::abs(s.sunIntensity - prev.sunIntensity), 0.01f) << "sun jumps at " << hour;
    prev = s;
  }
}

TEST(QualityTest, LevelsGrowFromCheapToRich) {
  EXPECT_EQ(QualityFor(0).shadows, ShadowMode::None);
  EXPECT_EQ(QualityFor(1).shadows, ShadowMode::None);
  for (int level = 2; level < kQualityLevels; ++level) {
    EXPECT_NE(QualityFor(level).shadows, ShadowMode::None) << level;
    EXPECT_GT(QualityFor(level).shadowMapSize, 0) << level;
  }
  // Neighbouring levels may be equal, but a higher level never gets less than the one below.
  for (int level = 1; level < kQualityLevels; ++level) {
    EXPECT_GE(QualityFor(level).drawDistance, QualityFor(level - 1).drawDistance);
    EXPECT_GE(QualityFor(level).msaaSamples, QualityFor(level - 1).msaaSamples);
  }
  EXPECT_GT(QualityFor(4).msaaSamples, 0);
  // Levels out of range are clamped to the nearest end: -3 acts as 0 and 9 as 4.
  EXPECT_EQ(QualityFor(-3).drawDistance, QualityFor(0).drawDistance);
  EXPECT_EQ(QualityFor(9).drawDistance, QualityFor(4).drawDistance);
}

// Averages the colour over all pixels and drops alpha. The image must not be empty, since the sum
// is divided by the pixel count.
Vec3 Mean(const Image& img) {
  Vec3 sum(0.0f);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) sum += Vec3(img.At(x, y));
  }
  return sum / static_cast<float>(img.width * img.height);
}

TEST(ProceduralTextureTest, EachNameGivesAnOpaqueVariedSeamlessTexture) {
  for (std::string_view name : kProceduralTextureNames) {
    const Image img = ProceduralTexture(name, 64);
    ASSERT_EQ(img.width, 64) << name;
    ASSERT_EQ(img.height, 64) << name;
    // The extremes start at the opposite ends of the 0 to 3 brightness range, so the first pixel
    // replaces them.
    float lo = 3.0f, hi = 0.0f, seam = 0.0f, inner = 0.0f;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Color c = img.At(x, y);
        ASSERT_EQ(c.w, 1.0f) << name;
        lo = std::min(lo, Brightness(c));
        hi = std::max(hi, Brightness(c));
      }
      // Wrapping from the last column to the first changes no more than any step inside.
      seam += Brightness(glm::abs(img.At(63, y) - img.At(0, y)));
      inner += Brightness(glm::abs(img.At(31, y) - img.At(32, y)));
    }
    EXPECT_GT(hi - lo, 0.05f) << name << " is flat";
    if (name != "checker" && name != "road") {  // hard edges and a centre line by design
      // Both sums run over 64 rows. The added 0.5 leaves room for textures whose middle columns
      // hardly differ: with inner at 0.1, seam may reach just under 0.8.
      EXPECT_LT(seam, 3.0f * inner + 0.5f) << name << " shows a seam";
    }
    // Pixels must match exactly, so a generator may not depend on the clock or on random state
    // left by an earlier call.
    const Image again = ProceduralTexture(name, 64);
    EXPECT_EQ(again.rgba, img.rgba) << name << " is not repeatable";
  }
  EXPECT_TRUE(ProceduralTexture("lava").Empty());
}

TEST(ProceduralTextureTest, LooksMatchTheirNames) {
  const Vec3 road = Mean(ProceduralTexture("road", 64)), dirt = Mean(ProceduralTexture("dirt", 64));
  const Vec3 snow = Mean(ProceduralTexture("snow", 64)),
             grass = Mean(ProceduralTexture("grass", 64));
  // Sums of three channels: 2.4 means an average of 0.8 per channel, and the road's 1.2 an average
  // of 0.4.
  EXPECT_GT(snow.x + snow.y + snow.z, 2.4f);
  EXPECT_LT(road.x + road.y + road.z, 1.2f);
  EXPECT_NEAR(road.x, road.z, 0.05f) << "asphalt is grey";
  EXPECT_GT(grass.y, grass.x);
  EXPECT_GT(grass.y, grass.z);
  EXPECT_GT(dirt.x, dirt.z);
}

// The loop has no increment of its own: NextCodepoint moves i forward. It must consume at least
// one byte even on bad input, or this would never end.
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
  return out;
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(Decode("A\xC3\xA9"), (std::vector<char32_t>{'A', 0xE9}));
  EXPECT_EQ(Decode("下一个"), (std::vector<char32_t>{0x4E0B, 0x4E00, 0x4E2A}));
  // The payload bits 0, 1F, 1A and 1A join to 0x1F69A, which needs more than 16 bits.
  EXPECT_EQ(Decode("\xF0\x9F\x9A\x9A"), (std::vector<char32_t>{0x1F69A}));
  // A stray continuation byte, a lead byte cut short by the next character, an overlong '/',
  // an encoded surrogate and a sequence cut off by the end each give one replacement.
  EXPECT_EQ(Decode("\x80"
                   "a"),
            (std::vector<char32_t>{0xFFFD, 'a'}));
  // The literal is split because a hex escape swallows every hex digit after it, including a and
  // b. Both letters must survive the broken sequence.
  EXPECT_EQ(Decode("\xE4"
                   "ab"),
            (std::vector<char32_t>{0xFFFD, 'a', 'b'}));
  EXPECT_EQ(Decode("\xC0\xAF"), (std::vector<char32_t>{0xFFFD}));
  // These bytes would decode to 0xD800. All three are consumed for a single replacement.
  EXPECT_EQ(Decode("\xED\xA0\x80"), (std::vector<char32_t>{0xFFFD}));
  EXPECT_EQ(Decode("a\xE4\xB8"), (std::vector<char32_t>{'a', 0xFFFD}));
}

}  // namespace
}  // namespace eng::gl
