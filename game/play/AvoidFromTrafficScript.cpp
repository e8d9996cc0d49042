/*
 * Reports "GameOver" to the level controller for a collision tagged "TrafficCar" while
 * IsTrafficAvoidCheck is on. Nothing is latched here, so further contacts report again.
 */
#include "game/play/AvoidFromTrafficScript.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"

void AvoidFromTrafficScript::OnCollisionEnter(const eng::Collision& collision) {
  if (IsTrafficAvoidCheck && HitTagged(collision, "TrafficCar"))
    ReportToLevelController("GameOver");
}

void AvoidFromTrafficScript::reflect(eng::Registry& r) {
  using Self = AvoidFromTrafficScript;
  r.Component<Self>("AvoidFromTrafficScript").Base<eng::Behaviour>() TRUCK_FIELDS(IsTrafficAvoidCheck);
}
TRUCK_REFLECT(AvoidFromTrafficScript);
