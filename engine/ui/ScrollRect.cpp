#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"

namespace eng {

Vec2 ScrollRect::maxOffset() const {
  if (!content || !viewport) return Vec2(0);
  const UiRect c = content->rect(), v = viewport->rect();
  return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

Vec2 ScrollRect::offset() const {
  if (!content) return Vec2(0);
  // Scrolling down moves the content up (y up in canvas space), scrolling right moves it left.
  const Vec2 p = content->anchoredPosition();
  return {-p.x, p.y};
}

void ScrollRect::SetOffset(Vec2 wanted) {
  if (!content) return;
  const Vec2 most = maxOffset();
  const Vec2 now = offset();
  const Vec2 next(horizontal ? std::clamp(wanted.x, 0.0f, most.x) : now.x,
                  vertical ? std::clamp(wanted.y, 0.0f, most.y) : now.y);
  if (next != now) content->SetAnchoredPosition({-next.x, next.y});
  SyncBar();
}

void ScrollRect::SyncBar() {
  Scrollbar* bar = verticalScrollbar.get();
  if (!bar || !content || !viewport) return;
  const float contentHeight = content->rect().height;
  bar->SetSize(contentHeight > 0 ? viewport->rect().height / contentHeight : 1.0f);
  const float most = maxOffset().y;
  bar->SetValueWithoutNotify(most > 0 ? offset().y / most : 0.0f);
  barValue_ = bar->value();
}

void ScrollRect::OnEnable() { SyncBar(); }

void ScrollRect::Update() {
  if (!content || !viewport) return;
  // The player moved the bar since this view last set it: the content follows.
  if (Scrollbar* bar = verticalScrollbar.get(); bar && bar->value() != barValue_)
    SetOffset({offset().x, bar->value() * maxOffset().y});
  Vec2 move(0);
  const float wheel = Input::mouseScrollDelta().y;
  if (wheel != 0 && Input::mousePresent() && viewport->ContainsScreenPoint(Input::mousePosition()))
    move.y -= wheel * scrollSensitivity;  // a notch away from the player scrolls up
  if (keys) {
    const float page = viewport->rect().height;
    if (Input::GetKeyDown(KeyCode::DownArrow)) move.y += keyStep;
    if (Input::GetKeyDown(KeyCode::UpArrow)) move.y -= keyStep;
    if (Input::GetKeyDown(KeyCode::PageDown)) move.y += page;
    if (Input::GetKeyDown(KeyCode::PageUp)) move.y -= page;
    if (Input::GetKeyDown(KeyCode::Home)) move.y -= maxOffset().y;
    if (Input::GetKeyDown(KeyCode::End)) move.y += maxOffset().y;
  }
  if (!vertical && horizontal) move = {move.y, 0};  // a horizontal view takes the same inputs sideways
  if (move != Vec2(0)) SetOffset(offset() + move);
  else if (verticalScrollbar && barValue_ < 0) SyncBar();  // the first frame with a bar
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!content) return;
  const float scale = content->canvasScale();
  if (scale <= 0) return;
  // Screen y runs down: dragging the pointer up (negative delta) scrolls the content down.
  SetOffset(offset() + Vec2(-data.delta.x, -data.delta.y) / scale);
}

void ScrollRect::reflect(Registry& r) {
  using Self = ScrollRect;
  r.Component<Self>("ScrollRect")
      .Base<Behaviour>()
      TRUCK_FIELDS(content, viewport, horizontal, vertical, scrollSensitivity, keyStep, keys, verticalScrollbar);
}
TRUCK_REFLECT(ScrollRect);

}  // namespace eng
