#pragma once
// UTF-8 decoding for text drawing.
#include <string_view>

namespace eng::gl {

/// Decodes the code point at s[i] and advances i past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace eng::gl
