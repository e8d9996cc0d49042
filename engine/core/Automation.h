#pragma once
// The requests of the automation interface (JSON lines; see docs/automation.md). Each module
// registers the requests it serves here (TRUCK_AUTOMATION_OP), so the server in engine/app has
// no list of its own and every request is answered by the module that owns the state.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class GameObject;
class Component;

namespace automation {

using json = nlohmann::json;

/// Thrown by a handler to answer {"ok": false, "error": message}.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Serves one request; returns the answer's fields (the server adds "ok": true).
using Handler = std::function<json(const json& request)>;

bool Register(const std::string& op, Handler handler);
const Handler* Find(std::string_view op);

/// The object a request addresses by "path" or "id" (inactive objects included); throws Error.
GameObject& Address(const json& request);
/// The object at a path: "/" + names from a root down, "#k" for the k-th child; the active
/// scene's roots first, then the persistent ones; the first of same-named siblings. nullptr if none.
GameObject* FindPath(std::string_view path);
/// The component a request names by "component" (type name) and optional "index"; throws Error.
Component& AddressedComponent(GameObject& object, const json& request);
/// A required field of the request, with a clear error when missing or of the wrong JSON type.
const json& Require(const json& request, const char* field);

}  // namespace automation

/// A path that addresses exactly this object: names, with "#k" where an earlier sibling has the
/// same name. An object that survives scene loads and is shadowed by a same-named root keeps its name.
std::string AddressablePath(const GameObject& object);

}  // namespace eng

#define TRUCK_AUTOMATION_OP(tag, op, handler) \
  static const bool truck_automation_op_##tag = ::eng::automation::Register(op, handler)
