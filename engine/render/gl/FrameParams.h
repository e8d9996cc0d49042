#pragma once
// What one frame is drawn with: viewport, camera, sky, sun, fog and quality level.
#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/gl/QualitySettings.h"

namespace eng::gl {

struct CameraParams {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its local +Z with +Y up
  float fieldOfView = 60.0f;              // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
};

struct SunLight {
  Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, towards the ground
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
};

// A cone of light such as a headlight's: full strength along `direction`, fading to nothing at
// `angle` degrees off it (the whole cone's opening is twice that) and at `range` metres.
struct SpotLight {
  Vec3 position{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float angle = 15.0f;
};

inline constexpr int kMaxSpotLights = 4;

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct FogParams {
  FogMode mode = FogMode::Off;
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  float density = 0.01f;  // exponential modes
  float start = 0.0f;     // linear mode: no fog before start, all fog from end
  float end = 300.0f;
};

struct FrameParams {
  int width = 1280;  // pixels; the window's drawable size when presenting
  int height = 720;
  CameraParams camera;
  // When set, the sky, ambient light and the sun's direction and colour come from SkyColors(hours),
  // and sun.intensity scales the hour's own sun strength (so night stays dark).
  std::optional<float> skyHours;
  Color clearColor{0.45f, 0.62f, 0.85f, 1.0f};
  // With skyHours: the background is a gradient from the horizon to the zenith with a glow and
  // a disc where the sun is, instead of the flat clear colour.
  bool skyGradient = false;
  Color zenith{0.28f, 0.46f, 0.85f, 1.0f};
  Color horizon{0.6f, 0.75f, 0.9f, 1.0f};
  Color ambient{0.35f, 0.38f, 0.45f, 1.0f};  // light from the sky on upward faces
  SunLight sun;
  FogParams fog;
  // Spot lights in view, the nearest first; they light what the sun's map shadows too, and fade
  // out as the sun comes up (a lamp's cone hardly shows by day).
  std::array<SpotLight, kMaxSpotLights> spots{};
  int spotCount = 0;
  int quality = 2;  // 0..4
  // When set, drawn with these settings instead of the table entry for `quality` (an engine with
  // its own quality table says what each level has).
  std::optional<QualitySettings> qualitySettings;
};

}  // namespace eng::gl
