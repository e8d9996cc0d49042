/*
 * Holds a value within two limits and shows it by moving the anchors of a fill and a handle.
 * Pointer input becomes a fraction of the slider's rect, then a value through SetNormalizedValue
 * and SetValue. The setters fire onValueChanged only when the readable value differs, while the
 * scene-data properties write the fields directly and fire nothing. The two free functions hold
 * the direction handling that scrollbars use as well.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
}  // namespace

float PointerFraction(RectTransform& rt, Vec2 screen, SliderDirection direction) {
  Vec2 local;
  // A point that cannot be mapped onto the rect counts as the start in every direction, since this
  // returns before the reversal below.
  if (!rt.ScreenPointToLocal(screen, local)) return 0;
  const UiRect r = rt.rect();
  float t = Vertical(direction) ? (r.height != 0 ? (local.y - r.y) / r.height : 0)
                                : (r.width != 0 ? (local.x - r.x) / r.width : 0);
  // Clamped before reversing, so a drag past either end stays at that end. With TopToBottom, a
  // pointer a quarter of the way up the rect gives 1 - 0.25 = 0.75.
  t = Clamp01(t);
  return Reversed(direction) ? 1 - t : t;
}

void SetAnchorsAlong(RectTransform& rt, float from, float to, SliderDirection direction) {
  // Mirroring swaps the ends as well, which keeps from <= to: 0..0.3 reversed becomes 0.7..1.
  if (Reversed(direction)) {
    const float f = 1 - to;
    to = 1 - from;
    from = f;
  }
  // Across the direction the part spans the whole parent (anchors 0 to 1).
  if (Vertical(direction)) rt.SetAnchors({0, from}, {1, to});
  else rt.SetAnchors({from, 0}, {to, 1});
}

float Slider::Clamped(float v) const {
  // The limits are ordered here, so a slider whose minimum is above its maximum still clamps.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Apply(float v, bool notify) {
  // Compared through value(), which clamps the stored number: scene data may have left value_
  // outside the range, and bringing it inside is no change to a listener.
  const float before = value();
  value_ = Clamped(v);
  UpdateVisuals();
  if (notify && value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValue(float v) { Apply(v, true); }
void Slider::SetValueWithoutNotify(float v) { Apply(v, false); }

void Slider::SetMinValue(float v) {
  // Read before the limit moves, because value() clamps against the current limits. With value 2,
  // raising the minimum to 5 makes it 5 and fires the event.
  const float before = value();
  min_ = v;
  value_ = Clamped(value_);
  UpdateVisuals();
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetMaxValue(float v) {
  const float before = value();
  max_ = v;
  value_ = Clamped(value_);
  UpdateVisuals();
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetWholeNumbers(bool on) {
  const float before = value();
  wholeNumbers_ = on;
  // Stores the rounded value, so turning whole numbers off again does not bring the old fraction
  // back.
  value_ = Clamped(value_);
  UpdateVisuals();
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

// Equal limits would divide by zero. Swapped limits work: from 10 to 0, value 7.5 gives -2.5 / -10
// = 0.25.
float Slider::normalizedValue() const { return max_ == min_ ? 0 : Clamp01((value() - min_) / (max_ - min_)); }

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) SetAnchorsAlong(*f, 0, t, direction_);
  // Both anchors meet at one point, so the handle's length along the slider comes from its own
  // size delta, not from the value.
  if (RectTransform* h = handleRect.get()) SetAnchorsAlong(*h, t, t, direction_);
}

void Slider::SetFromPointer(const PointerEventData& data) {
  if (!IsInteractable()) return;
  if (RectTransform* rt = gameObject().GetComponent<RectTransform>())
    SetNormalizedValue(PointerFraction(*rt, data.position, direction_));
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data); }
void Slider::OnEnable() { UpdateVisuals(); }

void Slider::reflect(Registry& r) {
  r.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                              {"RightToLeft", SliderDirection::RightToLeft},
                                              {"BottomToTop", SliderDirection::BottomToTop},
                                              {"TopToBottom", SliderDirection::TopToBottom}});
  using Self = Slider;
  // Scene data sets these without firing events, in any order: the stored value is kept as
  // written and read back within the range.
  r.Component<Self>("Slider")
      .Base<Selectable>()
      .Property<float>("minValue", [](const Slider& s) { return s.min_; },
                       [](Slider& s, const float& v) { s.min_ = v; s.UpdateVisuals(); })
      .Property<float>("maxValue", [](const Slider& s) { return s.max_; },
                       [](Slider& s, const float& v) { s.max_ = v; s.UpdateVisuals(); })
      .Property<bool>("wholeNumbers", [](const Slider& s) { return s.wholeNumbers_; },
                      [](Slider& s, const bool& v) { s.wholeNumbers_ = v; s.UpdateVisuals(); })
      .Property<float>("value", [](const Slider& s) { return s.value(); },
                       [](Slider& s, const float& v) { s.value_ = v; s.UpdateVisuals(); })
      .Property<SliderDirection>("direction", [](const Slider& s) { return s.direction_; },
                                 [](Slider& s, const SliderDirection& d) { s.SetDirection(d); })
      TRUCK_FIELDS(fillRect, handleRect, onValueChanged);
}

TRUCK_REFLECT(Slider);

}  // namespace eng
