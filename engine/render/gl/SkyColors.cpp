#include "engine/render/gl/SkyColors.h"

#include <cmath>
#include <iterator>

namespace eng::gl {

namespace {

struct Key {
  float hour;
  Vec3 sky;
  Vec3 ambient;
  Vec3 sunColor;
};

// Sunrise at 6 h, sunset at 18 h; dawn and dusk tints peak just after and before them. Night
// keeps some moonlight in the ambient term so a night drive stays readable.
constexpr Key kKeys[] = {
    {0.0f, {0.02f, 0.03f, 0.08f}, {0.11f, 0.12f, 0.19f}, {0.60f, 0.65f, 0.90f}},
    {4.8f, {0.03f, 0.04f, 0.10f}, {0.12f, 0.13f, 0.20f}, {0.60f, 0.65f, 0.90f}},
    {6.3f, {0.80f, 0.55f, 0.45f}, {0.40f, 0.34f, 0.33f}, {1.00f, 0.62f, 0.38f}},
    {8.5f, {0.50f, 0.68f, 0.90f}, {0.42f, 0.46f, 0.52f}, {1.00f, 0.92f, 0.80f}},
    {12.0f, {0.42f, 0.63f, 0.93f}, {0.44f, 0.48f, 0.55f}, {1.00f, 0.97f, 0.90f}},
    {16.0f, {0.48f, 0.66f, 0.90f}, {0.42f, 0.46f, 0.52f}, {1.00f, 0.92f, 0.80f}},
    {17.8f, {0.88f, 0.48f, 0.30f}, {0.42f, 0.32f, 0.30f}, {1.00f, 0.52f, 0.28f}},
    {19.3f, {0.12f, 0.10f, 0.22f}, {0.16f, 0.15f, 0.22f}, {0.70f, 0.50f, 0.55f}},
    {21.0f, {0.03f, 0.04f, 0.10f}, {0.12f, 0.13f, 0.20f}, {0.60f, 0.65f, 0.90f}},
    {24.0f, {0.02f, 0.03f, 0.08f}, {0.11f, 0.12f, 0.19f}, {0.60f, 0.65f, 0.90f}},
};

float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkyState SkyColors(float hours) {
  if (!std::isfinite(hours)) hours = 12.0f;
  float h = std::fmod(hours, 24.0f);
  if (h < 0.0f) h += 24.0f;

  size_t k = 0;
  while (k + 2 < std::size(kKeys) && kKeys[k + 1].hour <= h) ++k;
  const Key& a = kKeys[k];
  const Key& b = kKeys[k + 1];
  const float t = Clamp01((h - a.hour) / (b.hour - a.hour));
  const Vec3 sky = glm::mix(a.sky, b.sky, t);
  const Vec3 ambient = glm::mix(a.ambient, b.ambient, t);
  const Vec3 sunColor = glm::mix(a.sunColor, b.sunColor, t);

  // The sun turns once a day in a plane tilted towards +Z: east (+X) at 6 h, high in the
  // south-ish sky at noon (about 55 degrees up), west at 18 h, below the ground at night.
  constexpr float kTilt = 0.61f;  // radians from the zenith at noon
  const float angle = (h - 6.0f) / 24.0f * 2.0f * 3.14159265f;
  const Vec3 toSun = glm::normalize(
      Vec3(std::cos(angle), std::sin(angle) * std::cos(kTilt), -std::sin(angle) * std::sin(kTilt)));
  const float intensity = SmoothStep(-0.03f, 0.35f, toSun.y);

  SkyState s;
  s.sky = Color(sky, 1.0f);
  // A deeper colour overhead and a paler, hazier one at the horizon, the way air scatters light.
  s.zenith = Color(sky * Vec3(0.62f, 0.74f, 1.0f), 1.0f);
  s.horizon = Color(glm::min(sky * 1.22f + Vec3(0.05f, 0.05f, 0.06f), Vec3(1.0f)), 1.0f);
  s.ambient = Color(ambient, 1.0f);
  s.fog = Color(glm::mix(sky, Vec3(0.7f, 0.72f, 0.75f) * (0.2f + 0.8f * intensity), 0.4f), 1.0f);
  s.sunDirection = -toSun;
  s.sunColor = Color(sunColor, 1.0f);
  s.sunIntensity = intensity;
  return s;
}

}  // namespace eng::gl
