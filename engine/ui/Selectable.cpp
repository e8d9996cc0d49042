/*
 * Decides whether a control may react, from its own flag and the CanvasGroups around it. Nothing
 * is cached, so a change higher up counts from the next call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // Starts at the control's own transform, so a group on the same object counts too.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable()) return false;
  return true;
}

void Selectable::reflect(Registry& r) {
  r.Component<Selectable>("Selectable")
      .Base<Behaviour>()
      .Property<bool>("interactable", [](const Selectable& s) { return s.interactable_; },
                      [](Selectable& s, const bool& v) { s.SetInteractable(v); });
}

TRUCK_REFLECT(Selectable);

}  // namespace eng
