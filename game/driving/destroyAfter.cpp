/*
 * Adds up the game time of each frame and removes the object on the first frame where the sum
 * reaches destroyTime; a destroyTime of 0 removes it on the first Update.
 */
#include "game/driving/destroyAfter.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void destroyAfter::Update() {
  timer += eng::Time::deltaTime();
  if (timer >= destroyTime) eng::Destroy(&gameObject());
}

void destroyAfter::reflect(eng::Registry& r) {
  using T = destroyAfter;
  using Self = T;
  r.Component<Self>("destroyAfter")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(destroyTime, timer);
}
TRUCK_REFLECT(destroyAfter);
