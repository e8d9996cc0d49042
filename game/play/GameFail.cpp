/*
 * Links a collision tagged "Player" to the failure panel through a delayed call by name, leaving
 * the level controller out.
 */
#include "game/play/GameFail.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"

void GameFail::OnCollisionEnter(const eng::Collision& collision) {
  if (HitTagged(collision, "Player")) Invoke("PlayerOnGround", 1.5f);
}

void GameFail::PlayerOnGround() {
  if (GameFailed) GameFailed->SetActive(true);
  // Not quite zero: one second of game time now takes about 10,000 real seconds.
  eng::Time::SetTimeScale(0.0001f);
  eng::Log::Info("GameOver");
}

void GameFail::reflect(eng::Registry& r) {
  using Self = GameFail;
  r.Component<Self>("GameFail").Base<eng::Behaviour>() TRUCK_FIELDS(GameFailed) TRUCK_METHODS(PlayerOnGround);
}
TRUCK_REFLECT(GameFail);
