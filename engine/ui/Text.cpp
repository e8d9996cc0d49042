/*
 * Hands a label's string and style to the renderer as a draw item; the suffix is joined on only
 * there, so `text` stays as it was set.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Registry.h"

namespace eng {

Text::Text() {
  color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1.0f);
  raycastTarget_ = false;
}

void Text::FillDrawItem(UiDrawItem& item, float pixelsPerUnit) const {
  item.kind = UiDrawItem::Kind::Text;
  if (suffix.empty()) {
    item.text = text;
  } else {
    // Kept in a member because a local string would be gone before the item is drawn.
    withSuffix_ = text + suffix;  // the draw item only views its string
    item.text = withSuffix_;
  }
  // Canvas units to pixels: size 14 at 2 pixels per unit gives 28.
  item.fontSize = float(fontSize) * pixelsPerUnit;
  item.alignment = alignment;
  item.wrap = wrap;
}

void Text::reflect(Registry& r) {
  using Self = Text;
  r.Component<Self>("Text")
      .Base<Graphic>()
      TRUCK_FIELDS(text, fontSize, alignment, wrap);
}

TRUCK_REFLECT(Text);

}  // namespace eng
