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
  using Self = T;
  r.Component<Self>("BusSoundController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(hitSource, hitSourceClip);
}
TRUCK_REFLECT(BusSoundController);
