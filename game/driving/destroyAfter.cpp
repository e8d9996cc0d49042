#include "game/driving/destroyAfter.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void destroyAfter::Update() {
  timer += eng::Time::deltaTime();
  if (timer >= destroyTime) eng::Destroy(&gameObject());
}

void destroyAfter::reflect(eng::Registry& r) {
  using T = destroyAfter;
  r.Component<T>("destroyAfter")
      .Base<eng::Behaviour>()
      .Field("destroyTime", &T::destroyTime)
      .Field("timer", &T::timer);
}
TRUCK_REFLECT(destroyAfter);
