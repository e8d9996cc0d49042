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

Vec3 Checker(float u, float v) {
  const int cx = static_cast<int>(u * 8.0f), cy = static_cast<int>(v * 8.0f);
  return ((cx + cy) & 1) ? Vec3(0.15f) : Vec3(0.9f);
}

}  // namespace

Image ProceduralTexture(std::string_view name, int size) {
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
