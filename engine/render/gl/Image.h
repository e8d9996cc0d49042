#pragma once
// RGBA8 pixels, rows from the top.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng::gl {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  /// Pixel at column x, row y (row 0 at the top) as 0..1 colour; transparent black outside.
  Color At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0.0f);
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
  }
};

}  // namespace eng::gl
