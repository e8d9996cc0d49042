/*
 * Fails the task on the first trigger contact tagged "terrain" or "water" and then destroys its
 * own object; other tags leave the trigger armed.
 */
#include "game/play/FirstLevelTruckCollision.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void FirstLevelTruckCollision::OnTriggerEnter(eng::Collider& other) {
  if (reported_) return;
  const eng::GameObject& surface = other.gameObject();
  if (!surface.CompareTag("terrain") && !surface.CompareTag("water")) return;
  // Latched even when tGP is empty, in which case the object goes without a report.
  reported_ = true;
  if (tGP) tGP->GameOver();
  eng::Destroy(&gameObject());
}

void FirstLevelTruckCollision::reflect(eng::Registry& r) {
  using Self = FirstLevelTruckCollision;
  r.Component<Self>("FirstLevelTruckCollision").Base<eng::Behaviour>() TRUCK_FIELDS(tGP);
}
TRUCK_REFLECT(FirstLevelTruckCollision);
