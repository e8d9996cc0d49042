#include "engine/render/gl/QualitySettings.h"

#include <algorithm>

namespace eng::gl {

QualitySettings QualityFor(int level) {
  // Software rasterisers pay per pixel for every sample and shadow lookup, so the cheap levels
  // drop both and the top ones add them a step at a time. From level 3, FXAA smooths edges
  // wherever multisampling is not in force; at level 2 its full-screen pass alone would take a
  // software rasteriser past its frame budget.
  static constexpr QualitySettings kTable[kQualityLevels] = {
      {ShadowMode::None, 0, 0.0f, 0, 250.0f, false, false},
      {ShadowMode::None, 0, 0.0f, 0, 400.0f, false, false},
      {ShadowMode::Hard, 1024, 60.0f, 0, 600.0f, false, false},
      {ShadowMode::Hard, 2048, 90.0f, 2, 800.0f, true, true},
      {ShadowMode::Soft, 2048, 120.0f, 4, 1000.0f, true, true},
  };
  return kTable[std::clamp(level, 0, kQualityLevels - 1)];
}

}  // namespace eng::gl
