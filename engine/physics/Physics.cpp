/*
 * Static front door to the current PhysicsSystem, usable when none exists: queries then find
 * nothing and SetGravity does nothing. The shorter Raycast overloads funnel into the first one,
 * and trigger handling is settled here, so the system only receives a plain yes or no.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace eng {

bool Physics::queriesHitTriggers = true;

namespace {
bool HitTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // With no system the result is false and hit is left untouched.
  return s && s->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
  // No trigger argument is passed on, so this overload follows queriesHitTriggers.
  return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) return {};
  return s->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers));
}

Vec3 Physics::gravity() {
  PhysicsSystem* s = PhysicsSystem::Current();
  // The fallback is a constant, so a value given to SetGravity without a system does not show up
  // here.
  return s ? s->world().GetGravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->world().SetGravity(g);
}

}  // namespace eng
