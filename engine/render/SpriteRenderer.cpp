/*
 * Registers the sprite component's fields with the reflection registry; no drawing happens here.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void SpriteRenderer::reflect(Registry& r) {
  using Self = SpriteRenderer;
  r.Component<Self>("SpriteRenderer")
      .Base<Component>()
      TRUCK_FIELDS(sprite, color, material, sortingOrder, flipX, flipY);
}

TRUCK_REFLECT(SpriteRenderer);

}  // namespace eng
