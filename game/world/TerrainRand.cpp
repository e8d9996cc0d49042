/*
 * Only registers the scatter settings under their names; the component overrides no callback, so
 * it does nothing in play.
 */
#include "game/world/TerrainRand.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void TerrainRand::reflect(eng::Registry& r) {
  using Self = TerrainRand;
  r.Component<Self>("TerrainRand").Base<eng::Behaviour>()
      TRUCK_FIELDS(prefab, count, randomRotationX, randomRotationY, randomRotationZ);
}

TRUCK_REFLECT(TerrainRand);
