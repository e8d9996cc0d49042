#include "game/driving/BusSoundController.h"

#include "engine/reflect/Registry.h"

void BusSoundController::Start() {
  eng::AudioSource& source = gameObject().AddComponent<eng::AudioSource>();
  // Only prepared: a source that plays on enable would sound the hit whenever the vehicle is shown.
  source.playOnAwake = false;
  source.clip = hitSourceClip;
  hitSource = &source;
}

void BusSoundController::reflect(eng::Registry& r) {
  using T = BusSoundController;
  r.Component<T>("BusSoundController")
      .Base<eng::Behaviour>()
      .Field("hitSource", &T::hitSource)
      .Field("hitSourceClip", &T::hitSourceClip);
}
TRUCK_REFLECT(BusSoundController);
