#pragma once
// What the UI pass draws, in screen pixels with the origin at the top-left corner.
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/gl/Material.h"

namespace eng::gl {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where a fill starts: Left/Right for horizontal, Bottom/Top for vertical, a side for the radial
// fills (a full turn about the centre starting towards that side's middle; a half turn about that
// side's middle), a corner for the quarter turn about it.
enum class FillOrigin { Left, Right, Bottom, Top, BottomLeft, TopLeft, TopRight, BottomRight };

struct UiQuad {
  Rect rect;
  Color color{1.0f};
  TextureId texture = 0;            // 0: solid colour
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of the texture, v = 0 at the image's bottom
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1
  FillOrigin fillOrigin = FillOrigin::Left;
  bool clockwise = true;         // radial fills
  float alpha = 1.0f;            // multiplies color.a (a canvas group's alpha)
  float rotationDegrees = 0.0f;  // counter-clockwise on screen, about the pivot
  Vec2 pivot{0.5f, 0.5f};        // in the rect, 0..1 from its top-left corner
  std::optional<Rect> clip;      // nothing outside this rect is drawn
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct UiText {
  Rect rect;
  float fontSize = 24.0f;  // pixels
  Color color{1.0f};
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;  // break lines at the rect's width (at spaces, or between Chinese characters)
  float lineSpacing = 1.0f;
  float alpha = 1.0f;
  std::optional<Rect> clip;
};

}  // namespace eng::gl
