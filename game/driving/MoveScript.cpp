/*
 * A one-way latch: Move sets IsMove, which nothing here clears, and Update scales the step by
 * frame time, so 0.02 s gives 0.06 units.
 */
#include "game/driving/MoveScript.h"

#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void MoveScript::Move() { IsMove = true; }

void MoveScript::Update() {
  if (IsMove) transform().Translate(eng::Vec3(0, 0, 3 * eng::Time::deltaTime()));
}

void MoveScript::reflect(eng::Registry& r) {
  using Self = MoveScript;
  r.Component<Self>("MoveScript").Base<eng::Behaviour>() TRUCK_FIELDS(IsMove) TRUCK_METHODS(Move);
}
TRUCK_REFLECT(MoveScript);
