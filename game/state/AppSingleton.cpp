/*
 * Holds one AppSingleton in a static reference that Awake claims, while Instance falls back from
 * that reference to a scene search and then to creation.
 */
#include "game/state/AppSingleton.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

eng::Ref<AppSingleton> AppSingleton::instance;

AppSingleton* AppSingleton::Instance() {
  if (instance) return instance.get();
  if (AppSingleton* found = eng::FindObjectOfType<AppSingleton>(true)) return found;
  auto& o = eng::GameObject::Create("AppSingleton");
  return &o.AddComponent<AppSingleton>();  // its Awake makes it the instance
}

void AppSingleton::Awake() {
  // A duplicate takes its whole game object with it, and returns before it can replace instance or
  // be marked persistent.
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
