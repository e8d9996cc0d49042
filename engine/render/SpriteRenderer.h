#pragma once
// A sprite drawn in the world (map icons and markers): a sprite by name, tinted by a colour.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

class SpriteRenderer final : public Component {
 public:
  std::string sprite;  // a texture name; empty draws nothing
  Color color{1.0f};
  std::shared_ptr<Material> material;  // optional; the default sprite material when empty
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  static void reflect(Registry& r);
};

}  // namespace eng
