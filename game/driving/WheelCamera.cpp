/*
 * Registers a component without fields or methods; its presence is the information.
 */
#include "game/driving/WheelCamera.h"

#include "engine/reflect/Registry.h"

void WheelCamera::reflect(eng::Registry& r) { r.Component<WheelCamera>("WheelCamera").Base<eng::Behaviour>(); }
TRUCK_REFLECT(WheelCamera);
