/*
 * Names fog modes and restores the default fog and ambient light, with fog off.
 */
#include "engine/render/RenderSettings.h"

namespace eng {

const char* FogModeName(FogMode mode) {
  switch (mode) {
    case FogMode::Linear: return "Linear";
    case FogMode::Exponential: return "Exponential";
    case FogMode::ExponentialSquared: return "ExponentialSquared";
  }
  // Reached when no case matches; gives the name of the mode that Reset chooses.
  return "ExponentialSquared";
}

void RenderSettings::Reset() {
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogDensity = 0.01f;
  fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  ambientLight = Color(0.21f, 0.23f, 0.26f, 1.0f);
  ambientIntensity = 1.0f;
}

}  // namespace eng
