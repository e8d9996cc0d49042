#pragma once
// A coloured rectangle, optionally textured with a sprite and partly filled (progress bars, rings).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Image final : public Graphic {
 public:
  Sprite sprite;
  /// How fillAmount cuts the image; None draws it whole.
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // 0: left / bottom, 1: right / top (radial: the side the fill starts from)
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  void FillDrawItem(UiDrawItem& item, float pixelsPerUnit) const override;

  static void reflect(Registry& r);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace eng
