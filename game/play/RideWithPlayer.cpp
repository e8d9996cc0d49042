/*
 * Attaches this object to the player once, at start; from then on the parent link carries it
 * along.
 */
#include "game/play/RideWithPlayer.h"

#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void RideWithPlayer::Start() {
  eng::GameObject* player = eng::GameObject::FindWithTag("Player");
  if (!player) {
    eng::Log::Warning("RideWithPlayer: no active object tagged Player for " + gameObject().name);
    // Without a player the object keeps its place and parent in the scene.
    return;
  }
  transform().SetParent(&player->transform(), false);
  transform().SetLocalPosition(Offset);
  // The identity rotation, so the object is turned exactly as the vehicle is.
  transform().SetLocalRotation(eng::Quat(1, 0, 0, 0));
}

void RideWithPlayer::reflect(eng::Registry& r) {
  using Self = RideWithPlayer;
  r.Component<Self>("RideWithPlayer").Base<eng::Behaviour>() TRUCK_FIELDS(Offset);
}
TRUCK_REFLECT(RideWithPlayer);
