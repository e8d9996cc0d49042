/*
 * Each axis turns by its own component times speed and frame time: x = 2 at speed 50 gives 100
 * degrees a second.
 */
#include "game/driving/TyreSpin.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void TyreSpin::LateUpdate() { transform().Rotate(eng::Vec3(x, y, z) * speed * eng::Time::deltaTime()); }

void TyreSpin::reflect(eng::Registry& r) {
  using T = TyreSpin;
  using Self = T;
  r.Component<Self>("TyreSpin")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(speed, x, y, z);
}
TRUCK_REFLECT(TyreSpin);
