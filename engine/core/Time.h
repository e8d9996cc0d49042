#pragma once
// Frame time. Game code reads it through these static accessors; the engine advances it.
#include <cstdint>

namespace eng {

class Time {
 public:
  /// Scaled seconds of the current frame (the fixed step inside physics-step callbacks).
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Scaled seconds since the engine started.
  static double time();
  static double unscaledTime();
  static float timeScale();
  /// Sets the global time scale; negative values are taken as 0.
  static void SetTimeScale(float scale);
  static constexpr float fixedDeltaTime = 0.02f;
  /// Frames completed since the engine started.
  static int64_t frameCount();
  /// The longest real frame time that counts: a stall is not allowed to jump the game forward.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

}  // namespace eng
