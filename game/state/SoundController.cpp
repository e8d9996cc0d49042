/*
 * Creates an audio source on its own object for each assigned clip at Start, then plays the click
 * when asked. The photo source is only prepared here.
 */
#include "game/state/SoundController.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/state/GameConstants.h"

void SoundController::Start() {
  // A source made here replaces one assigned in the scene; without a clip the assigned one stays,
  // and ButtonClick can still play it.
  if (ButtonAudioClip) ButtonAudioSource = GameConstants::CreateAudioSource(ButtonAudioClip, gameObject());
  if (photoAudioClip) photoAudioSource = GameConstants::CreateAudioSource(photoAudioClip, gameObject());
}

void SoundController::ButtonClick() {
  if (!ButtonAudioSource) {
    // Without a clip or a source the click cannot play; say so rather than fail silently.
    eng::Log::Error("SoundController on " + gameObject().name + " has no button audio source");
    return;
  }
  ButtonAudioSource->Play();
}

void SoundController::reflect(eng::Registry& r) {
  using Self = SoundController;
  r.Component<Self>("SoundController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(ButtonAudioSource, ButtonAudioClip, photoAudioSource, photoAudioClip)
      TRUCK_METHODS(ButtonClick);
}
TRUCK_REFLECT(SoundController);
