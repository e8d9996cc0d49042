/*
 * Keeps a position and a handle size, both held to 0..1, and shows them through the handle's
 * anchors. Pointer input is turned into a value in OnDrag and goes through SetValue, so listeners
 * hear of it only when the clamped value differs; scene data takes the silent path.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void Scrollbar::Apply(float v, bool notify) {
  v = Clamp01(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) { Apply(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Apply(v, false); }

void Scrollbar::SetSize(float s) {
  size_ = Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  if (RectTransform* h = handleRect.get()) {
    // The handle travels over what it does not cover itself: value 0.5 with size 0.2 starts at 0.5
    // * 0.8 = 0.4 and ends at 0.6.
    const float start = value_ * (1 - size_);
    SetAnchorsAlong(*h, start, start + size_, direction);
  }
}

void Scrollbar::OnPointerDown(PointerEventData& data) { OnDrag(data); }

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!IsInteractable()) return;
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // The pointer holds the handle by its middle.
  const float t = PointerFraction(*rt, data.position, direction);
  // Inverse of the placement in UpdateVisuals: a press at 0.3 with size 0.2 gives (0.3 - 0.1) /
  // 0.8 = 0.25. Near the ends the result leaves 0..1 and Apply clamps it. A full-size handle has
  // no travel, so 0 avoids dividing by zero.
  SetValue(size_ >= 1 ? 0 : (t - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

void Scrollbar::reflect(Registry& r) {
  using Self = Scrollbar;
  r.Component<Self>("Scrollbar")
      .Base<Selectable>()
      .Property<float>("value", [](const Scrollbar& s) { return s.value_; },
                       [](Scrollbar& s, const float& v) { s.SetValueWithoutNotify(v); })
      .Property<float>("size", [](const Scrollbar& s) { return s.size_; }, [](Scrollbar& s, const float& v) { s.SetSize(v); })
      TRUCK_FIELDS(direction, handleRect, onValueChanged);
}

TRUCK_REFLECT(Scrollbar);

}  // namespace eng
