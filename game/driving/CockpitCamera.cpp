/*
 * Adds no behaviour of its own and just registers the component with its CarExterior field.
 */
#include "game/driving/CockpitCamera.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void CockpitCamera::reflect(eng::Registry& r) {
  using Self = CockpitCamera;
  r.Component<Self>("CockpitCamera").Base<eng::Behaviour>() TRUCK_FIELDS(CarExterior);
}
TRUCK_REFLECT(CockpitCamera);
