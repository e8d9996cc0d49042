/*
 * Settles a race once: the trigger handler logs each collider that enters, then sets one of two
 * flags and messages the level controller. Both flags sit behind one guard, so whichever side
 * crosses first blocks both outcomes.
 */
#include "game/play/LevControllerT.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"

void LevControllerT::OnTriggerEnter(eng::Collider& other) {
  // The tag is read from the collider's own object, so an untagged child collider does not count.
  const eng::GameObject& who = other.gameObject();
  eng::Log::Info("Finish line crossed by " + who.name + " tagged " + who.tag);
  if (EnemyWin || PlayerWin) return;
  if (who.CompareTag("RacerCollider")) {
    EnemyWin = true;
    ReportToLevelController("GameOver");
  } else if (who.CompareTag("Player")) {
    PlayerWin = true;
    ReportToLevelController("FinalGameComplete");
  }
}

void LevControllerT::reflect(eng::Registry& r) {
  using Self = LevControllerT;
  r.Component<Self>("LevControllerT").Base<eng::Behaviour>() TRUCK_FIELDS(EnemyWin, PlayerWin);
}
TRUCK_REFLECT(LevControllerT);
