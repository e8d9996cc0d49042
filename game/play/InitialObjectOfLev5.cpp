/*
 * Registers a component type that adds no fields or methods to the base behaviour.
 */
#include "game/play/InitialObjectOfLev5.h"

#include "engine/reflect/Registry.h"

void InitialObjectOfLev5::reflect(eng::Registry& r) {
  r.Component<InitialObjectOfLev5>("InitialObjectOfLev5").Base<eng::Behaviour>();
}
TRUCK_REFLECT(InitialObjectOfLev5);
