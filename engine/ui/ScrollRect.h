#pragma once
// A scroll view: `content` (a child of `viewport`, anchored to its top edge for vertical
// scrolling and its left edge for horizontal) moves inside the viewport by pointer drags, the
// mouse wheel while the pointer is over the viewport, and the keys (up and down arrows, page up,
// page down, home, end) while the view is shown. The content never leaves a gap: the offset stays
// between 0 and (content size − viewport size). Put a RectMask on the viewport to clip the content.
// A `verticalScrollbar` (direction TopToBottom) follows the offset, its handle sized to the share
// of the content in view, and moving the bar scrolls the content.
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace eng {

class ScrollRect final : public Behaviour, public IDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60;  // canvas units per wheel notch
  float keyStep = 90;            // canvas units per arrow key press; page keys move a viewport
  bool keys = true;              // the keys scroll this view while it is shown
  Ref<Scrollbar> verticalScrollbar;

  /// How far the content is scrolled, in canvas units: (right, down) from the start.
  Vec2 offset() const;
  /// Scrolls to `offset` (clamped to the content).
  void SetOffset(Vec2 offset);
  /// The largest offset the content allows (0 where it fits the viewport).
  Vec2 maxOffset() const;

  void Update() override;
  void OnEnable() override;
  void OnDrag(PointerEventData& data) override;

  static void reflect(Registry& r);

 private:
  void SyncBar();
  float barValue_ = -1;  // the bar's value as this view last set it; anything else is the player's
};

}  // namespace eng
