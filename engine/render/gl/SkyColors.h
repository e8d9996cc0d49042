#pragma once
// Sky colours and sun from a time of day, blended between night, dawn, day and dusk.
#include "engine/core/Math.h"

namespace eng::gl {

struct SkyState {
  Color sky;          // clear colour: the sky's mean
  Color zenith;       // straight up
  Color horizon;      // at the horizon, away from the sun
  Color ambient;      // light from above
  Color fog;          // a fog colour that matches the horizon
  Vec3 sunDirection;  // the way sunlight travels (unit); points up when the sun is down
  Color sunColor;
  float sunIntensity;  // 0 at night, 1 at noon
};

/// Sky at a time of day in hours; any value wraps into 0..24 (24 is midnight again).
SkyState SkyColors(float hours);

}  // namespace eng::gl
