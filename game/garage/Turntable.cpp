/*
 * Rotates by speed times frame time, so the default 20 degrees per second makes a full turn in 18
 * seconds at any frame rate.
 */
#include "game/garage/Turntable.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void Turntable::Update() { transform().Rotate(eng::Vec3(0, degreesPerSecond * eng::Time::deltaTime(), 0)); }

void Turntable::reflect(eng::Registry& r) {
  using Self = Turntable;
  r.Component<Self>("Turntable").Base<eng::Behaviour>() TRUCK_FIELDS(degreesPerSecond);
}
TRUCK_REFLECT(Turntable);
