#pragma once
// The UI's draw items as renderer calls: images as quads (colour, sprite, fill), texts as laid-out
// labels (size, alignment, colour). Both already come in screen pixels from the UI system.
#include "engine/render/gl/UiTypes.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// The fill of an image. fillOrigin counts as the UI documents it: horizontal 0 left, 1 right;
/// vertical 0 bottom, 1 top; full turn 0 bottom, 1 right, 2 top, 3 left; half turn 0 bottom,
/// 1 left, 2 top, 3 right; quarter turn 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
/// Other origins count as 0.
void ConvertFill(FillMethod method, int origin, gl::FillMethod& outMethod, gl::FillOrigin& outOrigin);
/// An image item as a quad drawn with `texture` (0: its plain colour).
gl::UiQuad ToUiQuad(const UiDrawItem& item, gl::TextureId texture);
/// A text item's style (the text itself stays in the item).
gl::UiText ToUiText(const UiDrawItem& item);

}  // namespace eng
