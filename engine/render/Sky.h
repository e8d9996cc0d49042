#pragma once
// The sky package's manager: the time of day the sky is drawn at and the sun light's intensity.
// The renderer derives the sky colour, ambient light and sun direction from the hour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"

namespace eng {

class Sky final : public Component {
 public:
  /// The sun; when empty, the Light on the sky's own object.
  Ref<Light> sun;

  /// Hours in [0, 24).
  float TimeOfDay() const { return timeOfDay_; }
  /// Sets the hour; any value wraps into [0, 24) (25 is 1, -1 is 23).
  void SetTimeOfDay(float hours);
  /// The sun light's intensity (the sky's own value when there is no sun light).
  float SunIntensity() const;
  /// Sets the sun light's intensity (and the sky's own value).
  void SetSunIntensity(float intensity);
  /// The sun light in use, or nullptr.
  Light* SunLight() const;

  static void reflect(Registry& r);

 private:
  float timeOfDay_ = 12.0f;
  float sunIntensity_ = 1.0f;
};

}  // namespace eng
