/*
 * Keeps a lock flag in step with a saved number, where 0 means locked and other values mean
 * unlocked. OnEnable loads the flag and Purchased writes both the record and the flag.
 */
#include "game/garage/Lock.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

// Reads the record each time the object is enabled, so a change made while it was disabled is
// picked up.
void Lock::OnEnable() {
  const int value = eng::PlayerPrefs::GetInt(keys::SimpleLock(prefix, id));
  eng::Log::Info("What is prefix: " + prefix + "what is unlocked: " + std::to_string(value));
  isLock = value == 0;
}

void Lock::Purchased() {
  eng::Log::Info("prefix " + prefix + " id " + std::to_string(id));
  eng::PlayerPrefs::SetInt(keys::SimpleLock(prefix, id), 1);
  isLock = false;
}

void Lock::reflect(eng::Registry& r) {
  using Self = Lock;
  r.Component<Self>("Lock").Base<eng::Behaviour>() TRUCK_FIELDS(isLock, prefix, id) TRUCK_METHODS(Purchased);
}
TRUCK_REFLECT(Lock);
