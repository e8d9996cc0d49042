/*
 * Schedules Enables by name from Awake, so renaming the method means changing that text too;
 * Enables then activates each listed object, skipping empty references.
 */
#include "game/world/ObjectsForcFullyEnable.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void ObjectsForcFullyEnable::Awake() { Invoke("Enables", 0.3f); }

void ObjectsForcFullyEnable::Enables() {
  for (const auto& o : ObjectsToEnable) {
    if (o) o->SetActive(true);
  }
}

void ObjectsForcFullyEnable::reflect(eng::Registry& r) {
  using Self = ObjectsForcFullyEnable;
  r.Component<Self>("ObjectsForcFullyEnable").Base<eng::Behaviour>()
      TRUCK_FIELDS(ObjectsToEnable)
      TRUCK_METHODS(Enables);
}

TRUCK_REFLECT(ObjectsForcFullyEnable);
