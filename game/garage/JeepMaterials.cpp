/*
 * Registers the paint material list as a record, not a component.
 */
#include "game/garage/JeepMaterials.h"

void JeepMaterials::reflect(eng::Registry& r) {
  using Self = JeepMaterials;
  r.RecordType<Self>("JeepMaterials") TRUCK_FIELDS(mat);
}
TRUCK_REFLECT(JeepMaterials);
