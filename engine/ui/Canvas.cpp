/*
 * Turns the canvas settings into a scale and tells the UI system when they change. Size settings
 * go through Changed, which touches the RectTransform, while the sorting order and being enabled
 * or disabled concern the UI system directly. Awake adds a missing RectTransform, without which
 * Changed would do nothing.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  UiSystem::MarkDirty();
}

void Canvas::SetReferenceResolution(Vec2 size) {
  // At least 1 unit each way keeps the divisions in ScaleFor away from zero.
  referenceResolution_ = Vec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
  Changed();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
  Changed();
}

void Canvas::Changed() {
  // The canvas's own rect depends on these; its RectTransform's version carries the change down.
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->Touch();
}

float Canvas::ScaleFor(float width, float height) const {
  if (width <= 0 || height <= 0) return 1.0f;
  // Blending logarithms gives a geometric mean. On a 2560 × 720 screen with the default reference,
  // w is 1 and h is 0; a match of 0.5 gives 2^0.5, about 1.41, not the arithmetic 1.5.
  const float w = std::log2(width / referenceResolution_.x);
  const float h = std::log2(height / referenceResolution_.y);
  return std::exp2(Lerp(w, h, match_));
}

float Canvas::scaleFactor() const { return ScaleFor(float(Screen::width()), float(Screen::height())); }

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  *live_ = true;
  if (UiSystem* ui = UiSystem::Current()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void Canvas::OnDestroy() {
  *live_ = false;
  UiSystem::MarkDirty();
}

void Canvas::reflect(Registry& r) {
  r.Component<Canvas>("Canvas")
      .Base<Behaviour>()
      .Property<int>("sortingOrder", [](const Canvas& c) { return c.sortingOrder_; },
                     [](Canvas& c, const int& v) { c.SetSortingOrder(v); })
      .Property<Vec2>("referenceResolution", [](const Canvas& c) { return c.referenceResolution_; },
                      [](Canvas& c, const Vec2& v) { c.SetReferenceResolution(v); })
      .Property<float>("matchWidthOrHeight", [](const Canvas& c) { return c.match_; },
                       [](Canvas& c, const float& v) { c.SetMatchWidthOrHeight(v); });
}

TRUCK_REFLECT(Canvas);

}  // namespace eng
