/*
 * Prepares the chain on Start: the target object goes to the counting, and the checkpoint list is
 * cut down to its first entry.
 */
#include "game/play/CheckPointHander.h"

#include "engine/reflect/Registry.h"

void CheckPointHander::Start() {
  InitTargets();
  InitPhotos();
}

// CheckPointTarget must be set, as it is dereferenced here.
void CheckPointHander::InitTargets() { StartCounting(*CheckPointTarget); }
void CheckPointHander::InitPhotos() { ShowOnlyFirst(CheckPoints); }

void CheckPointHander::reflect(eng::Registry& r) {
  using Self = CheckPointHander;
  r.Component<Self>("CheckPointHander")
      .Base<TargetChainHandler>()
      TRUCK_FIELDS(CheckPoints, CheckPointTarget)
      TRUCK_METHODS(InitTargets, InitPhotos);
}
TRUCK_REFLECT(CheckPointHander);
