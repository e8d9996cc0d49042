#include "game/state/SoundController.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/state/GameConstants.h"

void SoundController::Start() {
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
  r.Component<SoundController>("SoundController")
      .Base<eng::Behaviour>()
      .Field("ButtonAudioSource", &SoundController::ButtonAudioSource)
      .Field("ButtonAudioClip", &SoundController::ButtonAudioClip)
      .Field("photoAudioSource", &SoundController::photoAudioSource)
      .Field("photoAudioClip", &SoundController::photoAudioClip)
      .Method<&SoundController::ButtonClick>("ButtonClick");
}
TRUCK_REFLECT(SoundController);
