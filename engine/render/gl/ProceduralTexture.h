#pragma once
// Ground textures made at start-up from tileable value noise, so nothing is downloaded.
#include <array>
#include <string_view>

#include "engine/render/gl/Image.h"

namespace eng::gl {

inline constexpr std::array<std::string_view, 5> kProceduralTextureNames = {"road", "dirt", "snow",
                                                                            "grass", "checker"};

/// A size×size texture by name ("road", "dirt", "snow", "grass", "checker"); empty for any other
/// name. The same name always gives the same pixels, and every texture tiles seamlessly.
Image ProceduralTexture(std::string_view name, int size = 256);

}  // namespace eng::gl
