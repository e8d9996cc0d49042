#include "engine/render/gl/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::gl {

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Lattice(int x, int y, int period, uint32_t seed) {
  const auto wrap = [period](int v) {
    return static_cast<uint32_t>(((v % period) + period) % period);
  };
  return static_cast<float>(Hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

// Value noise in 0..1 over a unit square that repeats every `period` lattice cells.
float ValueNoise(float u, float v, int period, uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
  const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

float Fbm(float u, float v, int basePeriod, int octaves, uint32_t seed) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(u, v, period, seed + static_cast<uint32_t>(o) * 101u);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  return sum / norm;
}

Vec3 Road(float u, float v) {
  const float grain = Fbm(u, v, 32, 3, 11);
  const float patches = Fbm(u, v, 4, 3, 12);
  float g = 0.24f + 0.10f * grain + 0.05f * (patches - 0.5f);
  // Worn tyre tracks and a dashed centre line; u runs across the road, v along it.
  const float track = std::exp(-std::pow((std::abs(u - 0.5f) - 0.25f) / 0.06f, 2.0f));
  g -= 0.03f * track;
  Vec3 c(g, g, g * 1.03f);
  const bool dash = std::abs(u - 0.5f) < 0.015f && std::fmod(v, 1.0f) < 0.5f;
  if (dash) c = glm::mix(c, Vec3(0.88f, 0.86f, 0.78f), 0.85f - 0.2f * grain);
  return c;
}

Vec3 Dirt(float u, float v) {
  const float n = Fbm(u, v, 8, 5, 21);
  const float pebbles = ValueNoise(u, v, 64, 22);
  Vec3 c = glm::mix(Vec3(0.33f, 0.24f, 0.16f), Vec3(0.55f, 0.42f, 0.29f), n);
  if (pebbles > 0.8f) c *= 0.8f;
  return c;
}

Vec3 Snow(float u, float v) {
  const float n = Fbm(u, v, 8, 4, 31);
  const float sparkle = ValueNoise(u, v, 128, 32);
  Vec3 c = glm::mix(Vec3(0.80f, 0.85f, 0.93f), Vec3(0.97f, 0.98f, 1.0f), n);
  if (sparkle > 0.9f) c = Vec3(1.0f);
  return c;
}

Vec3 Grass(float u, float v) {
  const float n = Fbm(u, v, 8, 4, 41);
  const float blades = ValueNoise(u * 1.0f, v, 128, 42);
  Vec3 c = glm::mix(Vec3(0.20f, 0.38f, 0.11f), Vec3(0.36f, 0.56f, 0.18f), n);
  return c * (0.85f + 0.3f * blades);
}

// One parking bay per tile: worn asphalt, a painted separator line on the side edges (half on
// each, so tiles join into one line) and an end line across the top and bottom.
Vec3 Parking(float u, float v) {
  const float grain = Fbm(u, v, 32, 3, 51);
  const float stains = Fbm(u, v, 4, 3, 52);
  const float g = 0.30f + 0.10f * grain - 0.06f * std::max(0.0f, stains - 0.55f) * 4.0f;
  Vec3 c(g, g, g * 1.02f);
  const float side = std::min(u, 1.0f - u), end = std::min(v, 1.0f - v);
  if (side < 0.03f || end < 0.015f) c = glm::mix(c, Vec3(0.92f, 0.92f, 0.88f), 0.8f - 0.25f * grain);
  return c;
}

// A driven earth track, u across and v along it: darker, packed earth with two tyre ruts and
// scattered gravel, so it stands out from the loose dirt around it.
Vec3 Track(float u, float v) {
  const float n = Fbm(u, v, 8, 4, 61);
  const float gravel = ValueNoise(u, v, 32, 62);
  Vec3 c = glm::mix(Vec3(0.22f, 0.16f, 0.11f), Vec3(0.36f, 0.27f, 0.19f), n);
  const float rut = std::exp(-std::pow((std::abs(u - 0.5f) - 0.22f) / 0.07f, 2.0f));
  c *= 1.0f - 0.35f * rut;
  const float stones = Clamp01((gravel - 0.72f) / 0.12f);
  c = glm::mix(c, Vec3(0.42f, 0.38f, 0.33f), 0.3f * stones);
  return c;
}

Vec3 Checker(float u, float v) {
  const int cx = static_cast<int>(u * 8.0f), cy = static_cast<int>(v * 8.0f);
  return ((cx + cy) & 1) ? Vec3(0.15f) : Vec3(0.9f);
}

// Coverage of a five-pointed star filling the square, point up, with a one-pixel soft edge.
float StarCoverage(float x, float y, float pixel) {
  constexpr float kPi = 3.14159265f;
  const float px = x - 0.5f, py = 0.52f - y;  // centre a little low: the star's mass sits low
  const float r = std::sqrt(px * px + py * py);
  const float a = std::atan2(px, py);  // 0 at the top point
  const float sector = 2.0f * kPi / 5.0f;
  const float f = std::abs(std::fmod(a + 10.0f * sector + sector * 0.5f, sector) - sector * 0.5f) / (sector * 0.5f);
  // Radius of the outline at this angle: from the point (0.48) to the notch (0.2), straight-sided.
  const float outer = 0.48f, inner = 0.2f;
  const float edge = outer * inner / (inner + (outer - inner) * f);
  return Clamp01((edge - r) / pixel + 0.5f);
}

}  // namespace

// A round, soft-edged blob for snowflakes and dust puffs.
static float SoftCoverage(float x, float y, float) {
  const float r = 2.0f * std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
  const float t = Clamp01(1.0f - r);
  return t * t * (3.0f - 2.0f * t);
}

Image ProceduralTexture(std::string_view name, int size) {
  float (*coverage)(float, float, float) = nullptr;
  if (name == "star") coverage = StarCoverage;
  if (name == "soft") coverage = SoftCoverage;
  if (coverage && size > 0) {
    Image img;
    img.width = img.height = size;
    img.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const float cover = coverage((static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel, pixel);
        img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
            static_cast<uint8_t>(std::lround(cover * 255.0f));
      }
    }
    return img;
  }
  Vec3 (*shade)(float, float) = nullptr;
  if (name == "road")
    shade = Road;
  else if (name == "dirt")
    shade = Dirt;
  else if (name == "snow")
    shade = Snow;
  else if (name == "grass")
    shade = Grass;
  else if (name == "checker")
    shade = Checker;
  else if (name == "parking")
    shade = Parking;
  else if (name == "track")
    shade = Track;
  Image img;
  if (!shade || size <= 0) return img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const Vec3 c = glm::clamp(shade(u, v), Vec3(0.0f), Vec3(1.0f));
      uint8_t* p =
          &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                    4];
      p[0] = static_cast<uint8_t>(std::lround(c.x * 255.0f));
      p[1] = static_cast<uint8_t>(std::lround(c.y * 255.0f));
      p[2] = static_cast<uint8_t>(std::lround(c.z * 255.0f));
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace eng::gl
