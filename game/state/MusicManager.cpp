#include "game/state/MusicManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

eng::Ref<MusicManager> MusicManager::instance;
eng::Ref<AppSingleton> AppSingleton::instance;

void MusicManager::Start() {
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

AppSingleton* AppSingleton::Instance() {
  if (instance) return instance.get();
  if (AppSingleton* found = eng::FindObjectOfType<AppSingleton>(true)) return found;
  auto& o = eng::GameObject::Create("AppSingleton");
  return &o.AddComponent<AppSingleton>();  // its Awake makes it the instance
}

void AppSingleton::Awake() {
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  eng::Log::Info("This Will Get Called One Time Only, No Matter What Happens");
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
}

void AppSingleton::reflect(eng::Registry& r) {
  using Self = AppSingleton;
  r.Component<Self>("AppSingleton").Base<eng::Behaviour>() TRUCK_STATICS(instance);
}
TRUCK_REFLECT(AppSingleton);
