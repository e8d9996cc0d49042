/*
 * Ends the level when an object with the right tag touches this one. The collision and trigger
 * callbacks both lead to Arrived, which checks the tag and tells the GameManager looked up in
 * Start.
 */
#include "game/frontend/DestinationManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void DestinationManager::Start() { mGameManager = eng::Ref<GameManager>(eng::FindObjectOfType<GameManager>()); }

void DestinationManager::Arrived(eng::GameObject& who, const char* line) {
  if (who.tag != Tag) return;
  eng::Log::Info(std::string(line) + who.name);
  // With no GameManager found, the arrival is only logged.
  if (mGameManager) mGameManager->levelComplete();
}

void DestinationManager::OnCollisionEnter(const eng::Collision& collision) {
  // The object named by the collision comes first, then the collider's owner; with neither, the
  // contact is ignored.
  eng::GameObject* who = collision.gameObject ? collision.gameObject
                         : collision.collider ? &collision.collider->gameObject()
                                              : nullptr;
  if (who) Arrived(*who, "inside the CollsionEnter");
}

void DestinationManager::OnTriggerEnter(eng::Collider& other) { Arrived(other.gameObject(), "inside the triggerEnter"); }

void DestinationManager::reflect(eng::Registry& r) {
  using Self = DestinationManager;
  r.Component<Self>("DestinationManager").Base<eng::Behaviour>() TRUCK_FIELDS(mGameManager, Tag);
}
TRUCK_REFLECT(DestinationManager);
