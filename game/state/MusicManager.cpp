/*
 * Lets the first MusicManager to start claim the static instance, then checks the active scene
 * every frame to keep or destroy its object.
 */
#include "game/state/MusicManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

eng::Ref<MusicManager> MusicManager::instance;

void MusicManager::Start() {
  // Start may run again on the holder without harm; only a different object destroys itself.
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void MusicManager::Update() {
  const int index = eng::Engine::Current().ActiveScene().buildIndex;
  if (index == 0 || index == 1) eng::DontDestroyOnLoad(gameObject());
  else eng::Destroy(&gameObject());
}

void MusicManager::reflect(eng::Registry& r) {
  using Self = MusicManager;
  r.Component<Self>("MusicManager").Base<eng::Behaviour>() TRUCK_STATICS(instance);
}
TRUCK_REFLECT(MusicManager);
