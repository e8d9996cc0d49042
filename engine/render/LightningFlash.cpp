/*
 * Runs a countdown to the next flash, raises the global ambient light while one lasts, and sends
 * the thunder message after a delay. Update advances the running flash and the thunder first, then
 * starts a new flash if one is due. Disabling the component in mid-flash puts the ambient light
 * back.
 */
#include "engine/render/LightningFlash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderSettings.h"

namespace eng {

void LightningFlash::OnEnable() {
  // The first flash comes early: with intervals of 5 and 12 it falls between 1.5 and 5 seconds.
  untilFlash_ = Random::Range(std::min(minInterval, maxInterval) * 0.3f, std::min(minInterval, maxInterval));
  untilThunder_ = -1.0f;
}

void LightningFlash::OnDisable() { EndFlash(); }

void LightningFlash::EndFlash() {
  if (flashLeft_ > 0.0f) RenderSettings::ambientIntensity = restoreIntensity_;
  flashLeft_ = 0.0f;
}

void LightningFlash::Update() {
  const float dt = Time::deltaTime();
  if (flashLeft_ > 0.0f) {
    flashLeft_ -= dt;
    if (flashLeft_ <= 0.0f) {
      flashLeft_ = 1e-9f;  // EndFlash restores only a flash in progress
      EndFlash();
    } else {
      // Bright at once, then a flicker down to the resting light.
      const float t = 1.0f - flashLeft_ / std::max(flashSeconds, 1e-3f);
      // With brightness 3 the light holds at 3 times for the first 40%, dips to 1.8, jumps to 2.6
      // and fades to 1.
      const float flicker = t < 0.4f ? 1.0f : (t < 0.55f ? 0.4f : 0.8f * (1.0f - t) / 0.45f);
      RenderSettings::ambientIntensity = restoreIntensity_ * (1.0f + (brightness - 1.0f) * flicker);
    }
  }
  if (untilThunder_ >= 0.0f) {
    untilThunder_ -= dt;
    if (untilThunder_ < 0.0f) {
      gameObject().SendMessage("Play");  // the thunder's AudioSource, by name: render knows no audio
    }
  }
  untilFlash_ -= dt;
  // A flash that falls due during another waits for its end, so the resting intensity saved below
  // is not a raised one.
  if (untilFlash_ > 0.0f || flashLeft_ > 0.0f) return;
  restoreIntensity_ = RenderSettings::ambientIntensity;
  flashLeft_ = std::max(flashSeconds, 1e-3f);
  RenderSettings::ambientIntensity = restoreIntensity_ * brightness;
  untilThunder_ = std::max(thunderDelay, 0.0f);
  untilFlash_ = Random::Range(std::min(minInterval, maxInterval), std::max(minInterval, maxInterval));
  ++flashes_;
}

void LightningFlash::reflect(Registry& r) {
  using Self = LightningFlash;
  r.Component<Self>("LightningFlash").Base<Behaviour>()
      TRUCK_FIELDS(minInterval, maxInterval, flashSeconds, brightness, thunderDelay);
}

TRUCK_REFLECT(LightningFlash);

}  // namespace eng
