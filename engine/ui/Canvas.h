#pragma once
// The root of a UI tree. Its rect is the screen, in canvas units: the canvas scales its reference
// resolution (1280 × 720 by default) to the screen. With matchWidthOrHeight 1 (the default) the
// scale is screen height / reference height, so the canvas is always 720 units tall and as wide as
// the screen's shape makes it; with 0 it matches the width instead; values between blend the two
// (geometrically). Canvases draw in sortingOrder, higher on top; equal orders draw in scene order.
// A canvas inside another canvas's tree is laid out as a plain element of the outer one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/NotCopied.h"

namespace eng {

class RectTransform;

class Canvas final : public Behaviour {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  const Vec2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 size);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  /// Screen pixels per canvas unit on a screen of `width` × `height` pixels.
  float ScaleFor(float width, float height) const;
  /// Screen pixels per canvas unit on the current screen.
  float scaleFactor() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void reflect(Registry& r);

 private:
  friend class UiSystem;
  void Changed();
  int sortingOrder_ = 0;
  Vec2 referenceResolution_{1280.0f, 720.0f};
  float match_ = 1.0f;
  NotCopied<bool> live_;
};

}  // namespace eng
