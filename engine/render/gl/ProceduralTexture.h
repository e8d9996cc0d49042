#pragma once
// Ground textures made at start-up from tileable value noise, so nothing is downloaded.
#include <array>
#include <string_view>

#include "engine/render/gl/Image.h"

namespace eng::gl {

inline constexpr std::array<std::string_view, 7> kProceduralTextureNames = {
    "road", "dirt", "snow", "grass", "checker", "parking", "track"};
/// UI sprites made the same way; white with an alpha mask, so an Image's colour tints them.
inline constexpr std::array<std::string_view, 2> kProceduralSpriteNames = {"star", "soft"};

/// A size×size texture by name (a ground texture above, opaque and tiling seamlessly, or a sprite);
/// empty for any other name. The same name always gives the same pixels.
Image ProceduralTexture(std::string_view name, int size = 256);

}  // namespace eng::gl
