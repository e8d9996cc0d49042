#pragma once
// Clips the element's descendants to its rect: they are drawn only inside it, and the pointer
// reaches them only there (a scroll view's viewport). Masks inside masks clip to all of them.
#include "engine/core/GameObject.h"

namespace eng {

class RectMask final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);
};

}  // namespace eng
