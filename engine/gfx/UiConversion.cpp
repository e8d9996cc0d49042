/*
 * Translates the engine's UI draw items into the quads and texts the GL renderer draws. Both
 * conversions copy the rectangle, colour and optional clip; quads also pass their fill through
 * ConvertFill, while texts split one alignment value into a horizontal and a vertical part. Values
 * out of range fall back to a default instead of indexing past a table.
 */
#include "engine/gfx/UiConversion.h"

namespace eng {

// The meaning of `origin` depends on the method, so each case maps it separately.
void ConvertFill(FillMethod method, int origin, gl::FillMethod& outMethod, gl::FillOrigin& outOrigin) {
  using O = gl::FillOrigin;
  // Keeps the index inside the four-entry tables below; anything else counts as 0.
  const int o = origin >= 0 && origin <= 3 ? origin : 0;
  switch (method) {
    case FillMethod::None:
      outMethod = gl::FillMethod::None;
      outOrigin = O::Left;
      return;
    case FillMethod::Horizontal:
      // Only two sides exist here, so 2 and 3 also mean left.
      outMethod = gl::FillMethod::Horizontal;
      outOrigin = o == 1 ? O::Right : O::Left;
      return;
    case FillMethod::Vertical:
      outMethod = gl::FillMethod::Vertical;
      outOrigin = o == 1 ? O::Top : O::Bottom;
      return;
    case FillMethod::Radial90: {
      static constexpr O kCorners[4] = {O::BottomLeft, O::TopLeft, O::TopRight, O::BottomRight};
      outMethod = gl::FillMethod::Radial90;
      outOrigin = kCorners[o];
      return;
    }
    case FillMethod::Radial180: {
      static constexpr O kSides[4] = {O::Bottom, O::Left, O::Top, O::Right};
      outMethod = gl::FillMethod::Radial180;
      outOrigin = kSides[o];
      return;
    }
    case FillMethod::Radial360: {
      // Runs the other way round from the half-circle table: origin 1 is right here but left
      // there, so the two cannot be merged.
      static constexpr O kSides[4] = {O::Bottom, O::Right, O::Top, O::Left};
      outMethod = gl::FillMethod::Radial360;
      outOrigin = kSides[o];
      return;
    }
  }
  // Reached only by a value outside the enum, which is drawn unfilled like None.
  outMethod = gl::FillMethod::None;
  outOrigin = O::Left;
}

gl::UiQuad ToUiQuad(const UiDrawItem& item, gl::TextureId texture) {
  gl::UiQuad q;
  q.rect = {item.rect.x, item.rect.y, item.rect.width, item.rect.height};
  q.color = item.color;  // its alpha already holds the canvas groups'
  q.texture = texture;
  ConvertFill(item.fillMethod, item.fillOrigin, q.fill, q.fillOrigin);
  q.fillAmount = item.fillAmount;
  q.clockwise = item.fillClockwise;
  q.rotationDegrees = item.rotationDegrees;
  q.pivot = item.pivot;
  // An item without a clip leaves the quad's own default in place.
  if (item.clip) q.clip = gl::Rect{item.clip->x, item.clip->y, item.clip->width, item.clip->height};
  return q;
}

gl::UiText ToUiText(const UiDrawItem& item) {
  gl::UiText t;
  t.rect = {item.rect.x, item.rect.y, item.rect.width, item.rect.height};
  t.fontSize = item.fontSize;
  t.color = item.color;
  t.wrap = item.wrap;
  const int a = static_cast<int>(item.alignment);  // UpperLeft .. LowerRight, row by row
  static constexpr gl::HAlign kH[3] = {gl::HAlign::Left, gl::HAlign::Center, gl::HAlign::Right};
  static constexpr gl::VAlign kV[3] = {gl::VAlign::Top, gl::VAlign::Middle, gl::VAlign::Bottom};
  // The column is the remainder and the row the quotient: 5 gives 5 % 3 = 2, right, and 5 / 3 = 1,
  // middle. Values outside 0 to 8 become upper left.
  t.align = kH[a >= 0 && a < 9 ? a % 3 : 0];
  t.valign = kV[a >= 0 && a < 9 ? a / 3 : 0];
  if (item.clip) t.clip = gl::Rect{item.clip->x, item.clip->y, item.clip->width, item.clip->height};
  return t;
}

}  // namespace eng
