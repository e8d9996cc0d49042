/*
 * Switches its own object off through hide, which is registered by name so that an animation event
 * can call it.
 */
#include "game/frontend/BlackOutControll.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void BlackOutControll::hide() { gameObject().SetActive(false); }

void BlackOutControll::reflect(eng::Registry& r) {
  using Self = BlackOutControll;
  r.Component<Self>("BlackOutControll").Base<eng::Behaviour>() TRUCK_METHODS(hide);
}
TRUCK_REFLECT(BlackOutControll);
