#pragma once
// A sprite by name (a texture of the content); empty means none. Scene data and automation
// write it as the name, or null for none.
#include <string>

#include "engine/reflect/Registry.h"

namespace eng {

struct Sprite {
  std::string name;

  Sprite() = default;
  Sprite(std::string n) : name(std::move(n)) {}
  Sprite(const char* n) : name(n ? n : "") {}
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Sprite&) const = default;
};

template <>
struct Codec<Sprite> {
  static std::string TypeName() { return "sprite"; }
  static json Write(const Sprite& s) { return s.empty() ? json(nullptr) : json(s.name); }
  static bool Read(const json& j, Sprite& s, RefResolver&, std::string& e) {
    if (j.is_null()) return s = Sprite(), true;
    if (j.is_string()) return s = Sprite(j.get<std::string>()), true;
    e = "expected a sprite name or null";
    return false;
  }
};

}  // namespace eng
