/*
 * Keeps what drawable elements share: a RectTransform, the raycast flag and a live flag that
 * follows enabling and disabling. Changes to either flag made through these methods also mark the
 * UI system dirty, while color is a plain field that a write changes without any notice.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Graphic::SetRaycastTarget(bool on) {
  raycastTarget_ = on;
  UiSystem::MarkDirty();
}

// Although const, this can add a component to the object, so the reference it returns always has a
// target.
RectTransform& Graphic::rectTransform() const {
  if (auto* rt = gameObject().GetComponent<RectTransform>()) return *rt;
  return gameObject().AddComponent<RectTransform>();
}

// Called for its side effect: the RectTransform exists from here on, even if nobody asks for it.
void Graphic::Awake() { rectTransform(); }

// live_ is NotCopied, so an instantiated copy starts at false until its own OnEnable runs.
void Graphic::OnEnable() {
  *live_ = true;
  UiSystem::MarkDirty();
}

void Graphic::OnDisable() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void Graphic::OnDestroy() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void Graphic::reflect(Registry& r) {
  r.Enum<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                    {"Horizontal", FillMethod::Horizontal},
                                    {"Vertical", FillMethod::Vertical},
                                    {"Radial90", FillMethod::Radial90},
                                    {"Radial180", FillMethod::Radial180},
                                    {"Radial360", FillMethod::Radial360}});
  r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                    {"UpperCenter", TextAnchor::UpperCenter},
                                    {"UpperRight", TextAnchor::UpperRight},
                                    {"MiddleLeft", TextAnchor::MiddleLeft},
                                    {"MiddleCenter", TextAnchor::MiddleCenter},
                                    {"MiddleRight", TextAnchor::MiddleRight},
                                    {"LowerLeft", TextAnchor::LowerLeft},
                                    {"LowerCenter", TextAnchor::LowerCenter},
                                    {"LowerRight", TextAnchor::LowerRight}});
  using Self = Graphic;
  // raycastTarget goes through its setter, so a value written by reflection marks the UI dirty as
  // well.
  r.Component<Self>("Graphic")
      .Base<Behaviour>()
      TRUCK_FIELDS(color)
      .Property<bool>("raycastTarget", [](const Graphic& g) { return g.raycastTarget_; },
                      [](Graphic& g, const bool& v) { g.SetRaycastTarget(v); });
}

TRUCK_REFLECT(Graphic);

}  // namespace eng
