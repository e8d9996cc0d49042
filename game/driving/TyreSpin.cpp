#include "game/driving/TyreSpin.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void TyreSpin::LateUpdate() { transform().Rotate(eng::Vec3(x, y, z) * speed * eng::Time::deltaTime()); }

void TyreSpin::reflect(eng::Registry& r) {
  using T = TyreSpin;
  r.Component<T>("TyreSpin")
      .Base<eng::Behaviour>()
      .Field("speed", &T::speed)
      .Field("x", &T::x)
      .Field("y", &T::y)
      .Field("z", &T::z);
}
TRUCK_REFLECT(TyreSpin);
