#pragma once
// Reading and writing a component's fields the way scene files and automation do: through the
// type registry, as JSON.
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace testsupport {

/// A resolver for values that hold no references.
struct NoRefs : eng::RefResolver {
  eng::GameObject* ResolveObject(const eng::json&, std::string& e) override {
    e = "no references here";
    return nullptr;
  }
};

inline bool SetField(eng::Component& c, const std::string& field, const eng::json& value, std::string& error) {
  NoRefs refs;
  return c.type()->Field(field)->set(&c, value, refs, error);
}

inline eng::json GetField(const eng::Component& c, const std::string& field) {
  return c.type()->Field(field)->get(&c);
}

}  // namespace testsupport
