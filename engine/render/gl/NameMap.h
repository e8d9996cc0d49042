#pragma once
// String-keyed map that looks up by string_view without building a std::string.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng::gl {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

}  // namespace eng::gl
