#pragma once
// Something a UI element draws (an image, a text) and that the pointer can hit.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/NotCopied.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

/// One thing to draw, in screen pixels. Views into the components stay valid until the UI changes.
struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const GameObject* object = nullptr;
  UiRect rect;                 // origin top-left; scaled, before rotation
  float rotationDegrees = 0;   // counter-clockwise on the screen, about the pivot
  Vec2 pivot{0.5f};            // in the rect, 0..1 from its top-left corner
  Color color{1.0f};           // alpha includes the canvas groups above
  std::string_view sprite;     // images: texture name, empty for a plain colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  std::string_view text;       // texts
  float fontSize = 0;          // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  std::optional<UiRect> clip;  // screen pixels: nothing outside is drawn (the masks above)
};

class Graphic : public Behaviour {
 public:
  Color color{1.0f};

  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);
  /// The element's RectTransform (every graphic has one; it is added when missing).
  RectTransform& rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Fills the kind-specific part of the item (the UI system sets rect, colour and pivot);
  /// `pixelsPerUnit` is the element's vertical scale on the screen.
  virtual void FillDrawItem(UiDrawItem& item, float pixelsPerUnit) const = 0;

  static void reflect(Registry& r);

 protected:
  bool raycastTarget_ = true;

 private:
  friend class UiSystem;
  NotCopied<bool> live_;
};

}  // namespace eng
