#pragma once
// Rect layout of a UI element, next to its Transform.
//
// Canvas space has its origin at the canvas's lower-left corner with y up, in canvas units
// (reference pixels: 1280 × 720 on the default canvas). An element's rect comes from its parent's:
// the anchors pick two points of the parent's rect (anchorMin, anchorMax, 0..1 from its lower-left
// corner), sizeDelta adds to the distance between them, the pivot is the element's own fixed point
// (0..1 from its lower-left corner) and anchoredPosition moves the pivot away from the point the
// anchors give it. The Transform's local scale (x, y) and its rotation about z act about the pivot
// and carry over to the children; the Transform's position is not used by the UI.
//
// Screen space is pixels with the origin at the top-left corner, as the pointer reports it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/NotCopied.h"

namespace eng {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const UiRect&) const = default;
};

/// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  UiAffine operator*(const UiAffine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  /// False when the map is singular (a zero scale).
  bool Inverse(UiAffine& out) const;
};

class RectTransform final : public Component {
 public:
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  /// The lower-left corner's offset from its anchor point, and the upper-right's.
  Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Fills the parent's rect, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0);

  /// The element's rect in its own space (the pivot at the origin), in canvas units, y up.
  UiRect rect();
  /// The element's bounds on the screen (pixels, origin top-left).
  UiRect GetScreenRect();
  /// The centre of the element's rect on the screen.
  Vec2 GetScreenCenter();
  /// The rect's corners on the screen: lower-left, upper-left, upper-right, lower-right.
  void GetScreenCorners(Vec2 out[4]);
  /// A screen point in the element's own space (as rect()); false when the element has no area.
  bool ScreenPointToLocal(Vec2 screen, Vec2& local);
  bool ContainsScreenPoint(Vec2 screen);
  /// Canvas units to screen pixels for this element's canvas.
  float canvasScale();

  /// Bumped on every change of the layout fields.
  uint64_t version() const { return version_; }
  void Touch();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void reflect(Registry& r);

 private:
  friend class UiSystem;
  struct Layout {
    bool valid = false;
    Vec3 localScale{1};     // of the Transform, when last computed
    Quat localRotation{1, 0, 0, 0};
    uint64_t ownVersion = 0;
    const RectTransform* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t rootKey = 0;
    uint64_t stamp = 0;  // unique per computation, so children see any change of their parent
    UiRect rect;         // own space, y up
    UiAffine toScreen;   // own space to screen pixels
    UiRect screenBounds;
    bool rotated = false;  // toScreen turns or mirrors: hit tests need the exact shape
    float scale = 1;       // the canvas's scale
  };
  const Layout& CurrentLayout();

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchoredPosition_{0.0f};
  uint64_t version_ = 1;
  NotCopied<Layout> layout_;
  NotCopied<bool> live_;  // between OnEnable and OnDisable: the UI lists may point at it
};

}  // namespace eng
