#pragma once
// A 0..1 position (a list's scroll position), set by pressing or dragging along the bar. The handle
// covers `size` of the bar and is placed at the value through its anchors.
#include "engine/ui/Binding.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace eng {

class Scrollbar final : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  ValueEvent<float> onValueChanged;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;

  float value() const { return value_; }
  /// Clamped to 0..1; fires onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  /// The handle's share of the bar, clamped to 0..1.
  void SetSize(float s);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

  static void reflect(Registry& r);

 private:
  void Apply(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace eng
