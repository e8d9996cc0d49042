#pragma once
// Interned names: a text is hashed once into a small integer id, then compared as an integer.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

using NameId = uint32_t;

/// The id of a name, creating it on first use. Ids are dense, starting at 1 (0 is "no name").
NameId Intern(std::string_view name);
/// The id of a name if it was ever interned, else 0. Never creates one.
NameId FindName(std::string_view name);
const std::string& NameOf(NameId id);
/// How many names exist (one past the largest id).
uint32_t NameCount();

/// A name interned once, for call sites that use the same name every frame.
struct Name {
  NameId id;
  explicit Name(std::string_view text) : id(Intern(text)) {}
};

}  // namespace eng
