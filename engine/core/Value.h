#pragma once
// The one optional argument of a name-addressed call: a message, a scheduled call, a UI binding,
// or an automation `call`.
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Component;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, Ref<Component>, Vec3>;

/// A short description of the value's kind, for error lines ("int", "object", ...).
const char* ValueKindName(const Value& v);

}  // namespace eng
