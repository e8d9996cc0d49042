#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void SpriteRenderer::reflect(Registry& r) {
  r.Component<SpriteRenderer>("SpriteRenderer")
      .Base<Component>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("material", &SpriteRenderer::material)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

TRUCK_REFLECT(SpriteRenderer);

}  // namespace eng
