/*
 * Start hands the timed part to a coroutine, so Update can keep turning the object during the
 * one-second wait. The scene request is the coroutine's last step.
 */
#include "game/frontend/LoadingSpin.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

// Start runs on the first frame the panel is shown, once in the component's life.
void LoadingSpin::Start() { StartCoroutine(LoadGamePlay()); }

eng::Routine LoadingSpin::LoadGamePlay() {
  if (auto* sound = (*GameSounds).GetComponent<eng::AudioSource>()) sound->SetVolume(0);
  co_await eng::WaitSeconds{1.0f};
  eng::Engine::Current().LoadScene("GamePlay");
}

// Scaling by the frame time keeps the speed independent of the frame rate: 90 on one axis gives
// 1.5 degrees in a 1/60 second frame.
void LoadingSpin::Update() { transform().Rotate(rotationDirection * eng::Time::deltaTime()); }

void LoadingSpin::reflect(eng::Registry& r) {
  using Self = LoadingSpin;
  r.Component<Self>("LoadingSpin").Base<eng::Behaviour>() TRUCK_FIELDS(GameSounds, rotationDirection);
}
TRUCK_REFLECT(LoadingSpin);
