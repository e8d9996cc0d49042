#pragma once
// A text label. Texts do not catch the pointer unless raycastTarget is set, so a label on top of
// a button never keeps the button from being pressed.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;   // break lines at the rect's width
  /// Drawn after the text and not part of it (an input field's caret); not saved.
  std::string suffix;

  Text();

  void FillDrawItem(UiDrawItem& item, float pixelsPerUnit) const override;

  static void reflect(Registry& r);

 private:
  mutable std::string withSuffix_;
};

}  // namespace eng
