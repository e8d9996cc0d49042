/*
 * Registers a component that carries no fields or methods of its own.
 */
#include "game/play/RaceLevController.h"

#include "engine/reflect/Registry.h"

void RaceLevController::reflect(eng::Registry& r) {
  r.Component<RaceLevController>("RaceLevController").Base<eng::Behaviour>();
}
TRUCK_REFLECT(RaceLevController);
