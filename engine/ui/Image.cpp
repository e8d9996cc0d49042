/*
 * Supplies the image part of a draw item from the sprite and fill settings; the pixel scale is
 * ignored because no value here is a length.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Registry.h"

namespace eng {

void Image::FillDrawItem(UiDrawItem& item, float) const {
  item.kind = UiDrawItem::Kind::Image;
  item.sprite = sprite.name;
  item.fillMethod = fillMethod;
  item.fillAmount = fillAmount_;
  item.fillOrigin = fillOrigin;
  item.fillClockwise = fillClockwise;
}

void Image::reflect(Registry& r) {
  using Self = Image;
  // Writing fillAmount uses the clamping setter: 1.5 in a scene is stored as 1.
  r.Component<Self>("Image")
      .Base<Graphic>()
      TRUCK_FIELDS(sprite)
      .Property<float>("fillAmount", [](const Image& i) { return i.fillAmount_; },
                       [](Image& i, const float& v) { i.SetFillAmount(v); })
      TRUCK_FIELDS(fillMethod, fillOrigin, fillClockwise);
}

TRUCK_REFLECT(Image);

}  // namespace eng
