/*
 * Update applies the same step about x to each entry of Wheels, with no frame time in it, and
 * skips empty references.
 */
#include "game/driving/RotationScript.h"

#include "engine/reflect/Registry.h"

void RotationScript::Update() {
  for (const auto& wheel : Wheels)
    if (wheel) wheel->transform().Rotate(eng::Vec3(200, 0, 0));
}

void RotationScript::reflect(eng::Registry& r) {
  using T = RotationScript;
  using Self = T;
  r.Component<Self>("RotationScript").Base<eng::Behaviour>() TRUCK_FIELDS(Wheels);
}
TRUCK_REFLECT(RotationScript);
