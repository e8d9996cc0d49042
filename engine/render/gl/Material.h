#pragma once
// A material as a plain value: what a draw looks like, copied into the frame's draw list.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace eng::gl {

/// Index of a texture in the TextureCache; 0 means "no texture".
using TextureId = uint32_t;

struct Material {
  Color color{1.0f};          // "_Color"
  TextureId mainTexture = 0;  // "_MainTex"
  Color tint{1.0f};           // multiplies colour and texture; alpha below 1 draws blended
  Vec3 emission{0.0f};        // "_EmissionColor": added after lighting and stronger in the dark, so
                              // a lamp glows at night; on a blended draw it adds light whatever its alpha
  Vec2 textureScale{1.0f};    // "_MainTex" tiling
  Vec2 textureOffset{0.0f};
  bool alphaBlend = false;    // blend by the texture's alpha as well (sprites with cut-outs)

  /// Sets a colour property by its shader name ("_Color", "_TintColor"); false when unknown.
  bool SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") {
      color = value;
    } else if (property == "_TintColor") {
      tint = value;
    } else if (property == "_EmissionColor") {
      emission = Vec3(value);
    } else {
      return false;
    }
    return true;
  }
  /// Sets a texture property by its shader name ("_MainTex"); false when unknown.
  bool SetTexture(std::string_view property, TextureId texture) {
    if (property != "_MainTex") return false;
    mainTexture = texture;
    return true;
  }
  /// The colour the texture is multiplied by.
  Color Combined() const { return color * tint; }
  bool Transparent() const { return alphaBlend || Combined().w < 0.999f; }
};

}  // namespace eng::gl
