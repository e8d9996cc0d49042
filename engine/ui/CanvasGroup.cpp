/*
 * Stores the group's settings and marks the UI system dirty when a flag changes or the group is
 * enabled, disabled or destroyed. Alpha alone is stored without marking, so it can be faded
 * without that cost.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Alpha is read when drawing; the two flags change what the pointer can hit.
void CanvasGroup::SetAlpha(float a) { alpha_ = Clamp01(a); }

void CanvasGroup::SetBlocksRaycasts(bool b) {
  blocksRaycasts_ = b;
  UiSystem::MarkDirty();
}

void CanvasGroup::SetInteractable(bool i) {
  interactable_ = i;
  UiSystem::MarkDirty();
}

void CanvasGroup::OnEnable() {
  *live_ = true;
  UiSystem::MarkDirty();
}

void CanvasGroup::OnDisable() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void CanvasGroup::OnDestroy() {
  *live_ = false;
  UiSystem::MarkDirty();
}

// Properties are written through the setters, so a loaded alpha is clamped to 0..1 and loaded
// flags mark the UI dirty just as calls from code do.
void CanvasGroup::reflect(Registry& r) {
  r.Component<CanvasGroup>("CanvasGroup")
      .Base<Behaviour>()
      .Property<float>("alpha", [](const CanvasGroup& g) { return g.alpha_; },
                       [](CanvasGroup& g, const float& v) { g.SetAlpha(v); })
      .Property<bool>("blocksRaycasts", [](const CanvasGroup& g) { return g.blocksRaycasts_; },
                      [](CanvasGroup& g, const bool& v) { g.SetBlocksRaycasts(v); })
      .Property<bool>("interactable", [](const CanvasGroup& g) { return g.interactable_; },
                      [](CanvasGroup& g, const bool& v) { g.SetInteractable(v); });
}

TRUCK_REFLECT(CanvasGroup);

}  // namespace eng
