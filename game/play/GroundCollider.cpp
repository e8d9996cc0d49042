/*
 * Latches the first qualifying contact, then sends "GameOver" to gp after a delay, or does nothing
 * at that point if gp is empty.
 */
#include "game/play/GroundCollider.h"

#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"

void GroundCollider::OnCollisionEnter(const eng::Collision& collision) {
  if (flag || !HitTagged(collision, "GroundCollider")) return;
  // Set before the delay starts, so contacts during the wait schedule nothing more.
  flag = true;
  eng::Log::Info("Game Over");
  Invoke("GameOver", 3);
}

void GroundCollider::GameOver() {
  if (gp) gp->SendMessage("GameOver");
}

void GroundCollider::reflect(eng::Registry& r) {
  using Self = GroundCollider;
  r.Component<Self>("GroundCollider").Base<eng::Behaviour>() TRUCK_FIELDS(gp, flag) TRUCK_METHODS(GameOver);
}
TRUCK_REFLECT(GroundCollider);
