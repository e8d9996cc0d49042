#pragma once
// A thunderstorm's lightning: at random moments the whole scene flashes bright for a moment (the
// ambient light is raised), and the AudioSource on the same object plays its thunder a little
// later (by the message "Play"), as sound comes after light. Active only while its object is shown.
#include "engine/core/Component.h"

namespace eng {

class LightningFlash final : public Behaviour {
 public:
  float minInterval = 5.0f;  // seconds of game time between flashes
  float maxInterval = 12.0f;
  float flashSeconds = 0.2f;
  float brightness = 3.0f;  // ambient light times this at the peak of a flash
  float thunderDelay = 0.7f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// True while the scene is lit by a flash.
  bool flashing() const { return flashLeft_ > 0.0f; }
  int flashes() const { return flashes_; }

  static void reflect(Registry& r);

 private:
  void EndFlash();

  float untilFlash_ = 0.0f;
  float flashLeft_ = 0.0f;
  float untilThunder_ = -1.0f;
  float restoreIntensity_ = 1.0f;
  int flashes_ = 0;
};

}  // namespace eng
