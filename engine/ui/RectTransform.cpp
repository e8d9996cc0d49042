/*
 * Stores an element's layout fields and answers questions about its place on the screen. Setters
 * write their fields and then call Touch, which bumps the version and tells the UI system. Nothing
 * is computed here at that point: queries go through CurrentLayout, which has the running UI
 * system supply the Layout, and they read its rect and its toScreen map.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// On failure out is left untouched. It must not be this same object, since a is overwritten before
// out.d is derived from it.
bool UiAffine::Inverse(UiAffine& out) const {
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // The inverse translation is the old one sent through the inverted linear part and negated, so
  // the four factors must be ready first.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

void RectTransform::Touch() {
  ++version_;
  UiSystem::NoteRectChange();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  Touch();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  Touch();
}
// Both anchors change under a single Touch, so the version rises once.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Touch();
}
void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Touch();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Touch();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  Touch();
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, going from
// 0 to 10 shrinks sizeDelta by 10 and shifts the position by 5, so offsetMax changes by 5 - 5 = 0.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 change = v - offsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += change * (Vec2(1) - pivot_);
  Touch();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 change = v - offsetMax();
  sizeDelta_ += change;
  // The size grows away from the pivot on both sides; this shift cancels the part that would move
  // the lower-left corner.
  anchoredPosition_ += change * pivot_;
  Touch();
}

// For inset 10 and pivot 0, sizeDelta is -20 and the position -20 * -0.5 = 10, which gives offsets
// of 10 and -10.
void RectTransform::Stretch(float inset) {
  anchorMin_ = Vec2(0);
  anchorMax_ = Vec2(1);
  sizeDelta_ = Vec2(-2 * inset);
  // With the pivot anywhere, the rect stays centred in the parent.
  anchoredPosition_ = sizeDelta_ * (pivot_ - Vec2(0.5f));
  Touch();
}

// Every geometry query passes through here, so each throws std::logic_error when no UI system is
// current.
const RectTransform::Layout& RectTransform::CurrentLayout() {
  UiSystem* ui = UiSystem::Current();
  if (!ui) throw std::logic_error("the UI system is not running");
  return ui->EnsureLayout(*this);
}

UiRect RectTransform::rect() { return CurrentLayout().rect; }
UiRect RectTransform::GetScreenRect() { return CurrentLayout().screenBounds; }
float RectTransform::canvasScale() { return CurrentLayout().scale; }

Vec2 RectTransform::GetScreenCenter() {
  const Layout& l = CurrentLayout();
  return l.toScreen.Apply(l.rect.center());
}

void RectTransform::GetScreenCorners(Vec2 out[4]) {
  const Layout& l = CurrentLayout();
  const UiRect& r = l.rect;
  // Own space has y up, so r.y is the lower edge.
  out[0] = l.toScreen.Apply({r.x, r.y});
  out[1] = l.toScreen.Apply({r.x, r.y + r.height});
  out[2] = l.toScreen.Apply({r.x + r.width, r.y + r.height});
  out[3] = l.toScreen.Apply({r.x + r.width, r.y});
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) {
  const Layout& l = CurrentLayout();
  UiAffine inv;
  if (!l.toScreen.Inverse(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

// The point is tested in the element's own space, which keeps the test exact for rotated elements.
// A singular map contains no point.
bool RectTransform::ContainsScreenPoint(Vec2 screen) {
  Vec2 local;
  return ScreenPointToLocal(screen, local) && CurrentLayout().rect.Contains(local);
}

// live_ is set only between enabling and disabling; OnDestroy clears it again, which is harmless
// after OnDisable.
void RectTransform::OnEnable() {
  *live_ = true;
  UiSystem::MarkDirty();
}

void RectTransform::OnDisable() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void RectTransform::OnDestroy() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void RectTransform::reflect(Registry& r) {
  using RT = RectTransform;
  // Writes go through the setters, so reflected changes bump the version too.
  r.Component<RT>("RectTransform")
      .Base<Component>()
      .Property<Vec2>("anchorMin", [](const RT& t) { return t.anchorMin_; }, [](RT& t, const Vec2& v) { t.SetAnchorMin(v); })
      .Property<Vec2>("anchorMax", [](const RT& t) { return t.anchorMax_; }, [](RT& t, const Vec2& v) { t.SetAnchorMax(v); })
      .Property<Vec2>("pivot", [](const RT& t) { return t.pivot_; }, [](RT& t, const Vec2& v) { t.SetPivot(v); })
      .Property<Vec2>("sizeDelta", [](const RT& t) { return t.sizeDelta_; }, [](RT& t, const Vec2& v) { t.SetSizeDelta(v); })
      .Property<Vec2>("anchoredPosition", [](const RT& t) { return t.anchoredPosition_; },
                      [](RT& t, const Vec2& v) { t.SetAnchoredPosition(v); });
}

TRUCK_REFLECT(RectTransform);

}  // namespace eng
