/*
 * Teleports its object to a stored pose on contact with one tag; other contacts are only logged.
 */
#include "game/play/SellWheatMan.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void SellWheatMan::OnTriggerEnter(eng::Collider& other) {
  const eng::GameObject& o = other.gameObject();
  eng::Log::Info("other " + o.name);
  if (!o.CompareTag("Boundry")) return;
  eng::Log::Info("Boundry  " + o.name);
  // Position and rotation are set together, so the figure faces its starting way again; with no
  // start set it stays where it is.
  if (initialPosition) transform().SetPositionAndRotation(initialPosition->GetPosition(), initialPosition->GetRotation());
}

void SellWheatMan::reflect(eng::Registry& r) {
  using Self = SellWheatMan;
  r.Component<Self>("SellWheatMan").Base<eng::Behaviour>() TRUCK_FIELDS(initialPosition);
}
TRUCK_REFLECT(SellWheatMan);
