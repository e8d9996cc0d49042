/*
 * Holds the hour and sun intensity the sky is drawn with, wrapping hours into one day and
 * forwarding intensity to a Light when one is found.
 */
#include "engine/render/Sky.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void Sky::SetTimeOfDay(float hours) {
  // NaN and infinity leave the current hour unchanged.
  if (!std::isfinite(hours)) return;
  // fmod keeps the sign of its input: 49.5 gives 1.5, while -30 gives -6 and becomes 18 below.
  float h = std::fmod(hours, 24.0f);
  if (h < 0) h += 24.0f;
  if (h >= 24.0f) h = 0.0f;  // fmod of a tiny negative can round up to 24
  timeOfDay_ = h;
}

Light* Sky::SunLight() const {
  if (Light* l = sun.get()) return l;
  return gameObject().GetComponent<Light>();
}

float Sky::SunIntensity() const {
  if (const Light* l = SunLight()) return l->intensity;
  return sunIntensity_;
}

void Sky::SetSunIntensity(float intensity) {
  // Stored even when a light exists, so SunIntensity has a value to fall back on if that light
  // goes away.
  sunIntensity_ = intensity;
  if (Light* l = SunLight()) l->intensity = intensity;
}

void Sky::reflect(Registry& r) {
  using Self = Sky;
  r.Component<Self>("Sky")
      .Base<Component>()
      TRUCK_FIELDS(sun)
      .Property<float>("TimeOfDay", [](const Sky& s) { return s.TimeOfDay(); },
                       [](Sky& s, const float& v) { s.SetTimeOfDay(v); })
      .Property<float>("SunIntensity", [](const Sky& s) { return s.SunIntensity(); },
                       [](Sky& s, const float& v) { s.SetSunIntensity(v); })
      TRUCK_METHODS(SetTimeOfDay, SetSunIntensity);
}

TRUCK_REFLECT(Sky);

}  // namespace eng
