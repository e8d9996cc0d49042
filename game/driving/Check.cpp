/*
 * Switches obk on when the pointer enters and off when it leaves; without an obk nothing happens.
 */
#include "game/driving/Check.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void Check::OnMouseEnter() {
  if (obk) obk->SetActive(true);
}

void Check::OnMouseExit() {
  if (obk) obk->SetActive(false);
}

void Check::reflect(eng::Registry& r) {
  using Self = Check;
  r.Component<Self>("Check").Base<eng::Behaviour>() TRUCK_FIELDS(obk);
}
TRUCK_REFLECT(Check);
