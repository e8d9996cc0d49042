/*
 * Prepares the photo chain on the first frame: the counter takes its total from the handler's
 * children, then the listed points after the first are hidden.
 */
#include "game/play/PhotosHander.h"

#include "engine/reflect/Registry.h"

void PhotosHander::Start() {
  InitTargets();
  InitPhotos();
}

void PhotosHander::InitTargets() { StartCounting(*PhotoTarget); }
void PhotosHander::InitPhotos() { ShowOnlyFirst(Photos); }

void PhotosHander::reflect(eng::Registry& r) {
  using Self = PhotosHander;
  r.Component<Self>("PhotosHander")
      .Base<TargetChainHandler>()
      TRUCK_FIELDS(Photos, PhotoTarget)
      TRUCK_METHODS(InitTargets, InitPhotos);
}
TRUCK_REFLECT(PhotosHander);
