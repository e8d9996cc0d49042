#pragma once
// World-wide render settings: fog and ambient light. Process-wide like the time scale, set back
// to these defaults when an engine starts; a scene sets its own with SceneRenderSettings.
#include "engine/core/Math.h"

namespace eng {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// "Linear", "Exponential" or "ExponentialSquared".
const char* FogModeName(FogMode mode);

class RenderSettings {
 public:
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogStartDistance = 0.0f;  // linear fog
  static inline float fogEndDistance = 300.0f;
  static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
  static inline float ambientIntensity = 1.0f;

  static void Reset();
};

}  // namespace eng
