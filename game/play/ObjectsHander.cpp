/*
 * Sets up the object chain in two stages: the first object is shown at once, while the timer and
 * the counter panel appear a second later through InitTargets.
 */
#include "game/play/ObjectsHander.h"

#include "engine/reflect/Registry.h"

void ObjectsHander::Start() {
  Invoke("InitTargets", 1);
  InitObjects();
}

void ObjectsHander::InitTargets() {
  (*ObjectTimer).SetActive(true);
  StartCounting(*ObjectTarget);
}

void ObjectsHander::InitObjects() { ShowOnlyFirst(Objects); }

void ObjectsHander::reflect(eng::Registry& r) {
  using Self = ObjectsHander;
  r.Component<Self>("ObjectsHander")
      .Base<TargetChainHandler>()
      TRUCK_FIELDS(Objects, ObjectTimer, ObjectTarget)
      TRUCK_METHODS(InitTargets, InitObjects);
}
TRUCK_REFLECT(ObjectsHander);
