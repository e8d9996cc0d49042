/*
 * Reports a lost task when this body collides with the player, matched through the collider's own
 * object or its rigid body.
 */
#include "game/play/PoliceSuccess.h"

#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"

void PoliceSuccess::OnCollisionEnter(const eng::Collision& collision) {
  if (HitTagged(collision, "Player")) ReportToLevelController("GameOver");
}

void PoliceSuccess::reflect(eng::Registry& r) { r.Component<PoliceSuccess>("PoliceSuccess").Base<eng::Behaviour>(); }
TRUCK_REFLECT(PoliceSuccess);
