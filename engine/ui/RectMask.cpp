/*
 * Holds no state of its own: switching a mask on or off just marks the UI dirty.
 */
#include "engine/ui/RectMask.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RectMask::OnEnable() { UiSystem::MarkDirty(); }
void RectMask::OnDisable() { UiSystem::MarkDirty(); }

void RectMask::reflect(Registry& r) { r.Component<RectMask>("RectMask").Base<Behaviour>(); }
TRUCK_REFLECT(RectMask);

}  // namespace eng
