#pragma once
#include "engine/core/Automation.h"
// Values on the automation wire: references, method arguments, results and object summaries.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Value.h"
#include "engine/reflect/Registry.h"

namespace eng {

class GameObject;

/// Resolves {"ref": "/path"}, {"id": N} (the id wins when both are given) and plain "/path" texts.
class WireRefResolver final : public RefResolver {
 public:
  GameObject* ResolveObject(const json& ref, std::string& error) override;
};


/// {"ref": path, "id": N} (see AddressablePath).
json ObjectRef(const GameObject& object);

/// The argument of a method of this kind from a JSON value; throws automation::Error.
Value ArgumentFor(const MethodInfo& method, const json& value, const std::string& where);
/// A message argument from a JSON value, its kind taken from the JSON; throws automation::Error.
Value MessageArgument(const json& value);
json ValueToJson(const Value& value);

/// Rewrites every number of a float field's value that is exactly a single-precision value in the
/// shortest text that reads back as that value, so a float field set to 0.1 reads back as 0.1.
void ShortenFloats(json& value);

}  // namespace eng
