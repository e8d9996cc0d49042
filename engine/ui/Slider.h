#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider's rect.
// fillRect (optional) is stretched from the start to the value and handleRect (optional) is
// placed at the value, both through their anchors.
#include "engine/ui/Binding.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  ValueEvent<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return Clamped(value_); }
  /// Clamps (and rounds, with wholeNumbers); fires onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  /// The value as 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

  static void reflect(Registry& r);

 private:
  float Clamped(float v) const;
  void Apply(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& data);
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
};

/// Where a pointer is along an element's rect, 0..1 in `direction` (shared by sliders and scrollbars).
float PointerFraction(RectTransform& rt, Vec2 screen, SliderDirection direction);
/// Anchors for a part covering `from`..`to` (0..1) along `direction`.
void SetAnchorsAlong(RectTransform& rt, float from, float to, SliderDirection direction);

}  // namespace eng
