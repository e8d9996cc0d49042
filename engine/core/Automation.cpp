/*
 * Holds the table from request names to handlers, and finds the object or component that a JSON
 * request addresses. TRUCK_AUTOMATION_OP fills the table during static initialisation and Find
 * reads it. Address and AddressedComponent throw Error on bad input, so a handler can use their
 * references without a null check. AddressablePath goes the other way, from an object to a path.
 */
#include "engine/core/Automation.h"

#include <cstdint>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/reflect/Registry.h"

namespace eng::automation {

namespace {
std::map<std::string, Handler, std::less<>>& Handlers() {
  // Built on first use, so static registrations in other source files work in whatever order they
  // run. The transparent std::less<> lets Find search by string_view without making a string.
  static std::map<std::string, Handler, std::less<>> h;
  return h;
}

}  // namespace

bool Register(const std::string& op, Handler handler) {
  // A second registration under the same name replaces the first.
  Handlers()[op] = std::move(handler);
  return true;
}

const Handler* Find(std::string_view op) {
  auto it = Handlers().find(op);
  return it == Handlers().end() ? nullptr : &it->second;
}

GameObject* FindPath(std::string_view path) {
  return ResolvePath(path, LoadedScope(), {.childIndex = true, .anchored = true});
}

const json& Require(const json& request, const char* field) {
  // Tests presence only: a field holding null passes, and its type is left to the caller. The
  // reference returned points into the request, which must outlive it.
  if (!request.contains(field)) throw Error(std::string("missing field \"") + field + "\"");
  return request[field];
}

GameObject& Address(const json& request) {
  // When both fields are given, "path" wins and "id" is not read.
  if (request.contains("path")) {
    if (!request["path"].is_string()) throw Error("\"path\" must be a text such as \"/Canvas/HUD\"");
    const std::string path = request["path"].get<std::string>();
    GameObject* o = FindPath(path);
    if (!o) throw Error("no object at path " + path);
    return *o;
  }
  if (request.contains("id")) {
    const json& idField = request["id"];
    // An integer may be stored as signed or unsigned, so a signed 5 passes while -1 and 5.0 are
    // refused.
    if (!idField.is_number_integer() || (!idField.is_number_unsigned() && idField.get<int64_t>() < 0))
      throw Error("\"id\" must be an object id number");
    const uint64_t id = request["id"].get<uint64_t>();
    // An id that belongs to some other kind of object fails the cast and is reported like a dead
    // one.
    auto* o = dynamic_cast<GameObject*>(Object::Resolve(Handle::FromId(id)));
    if (!o) throw Error("no live object with id " + std::to_string(id));
    return *o;
  }
  throw Error("address the object with \"path\" or \"id\"");
}

Component& AddressedComponent(GameObject& object, const json& request) {
  const json& name = Require(request, "component");
  if (!name.is_string()) throw Error("\"component\" must be a type name");
  const std::string type = name.get<std::string>();
  const TypeInfo* info = Registry::Get().Find(type);
  if (!info || info->kind != TypeInfo::Kind::Component) throw Error("unknown component type " + type);
  int index = 0;
  if (request.contains("index")) {
    const json& i = request["index"];
    // Checked before the narrowing to int below, where 4294967296 would turn into 0 and pick the
    // first component.
    const bool valid = i.is_number_unsigned() ? i.get<uint64_t>() <= INT32_MAX
                                              : i.is_number_integer() && i.get<int64_t>() >= 0 && i.get<int64_t>() <= INT32_MAX;
    if (!valid)
      throw Error("\"index\" must be a whole number from 0, the position among the object's " + type + " components");
    index = i.get<int>();
  }
  Component* c = object.GetComponent(*info, index);
  if (!c)
    throw Error("object " + object.Path() + " has no " + type + (index ? " at index " + std::to_string(index) : ""));
  return *c;
}

}  // namespace eng::automation

namespace eng {

std::string AddressablePath(const GameObject& object) {
  std::string path;
  // Climbs from the object to its root, putting each segment in front: "/HUD" first, then
  // "/Canvas/HUD".
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    std::string segment = o.name;
    // An empty name would read as a trailing or doubled "/".
    const bool plain = !o.name.empty() && o.name.find('/') == std::string::npos && o.name[0] != '#';
    if (const Transform* p = t->parent()) {
      const auto& siblings = p->children();
      int index = 0, firstSame = -1;
      // Finds the object's own position and that of the first sibling with its name. Among
      // children A, B, A the first stays "A" and the last becomes "#2", counted over all children
      // rather than just the namesakes.
      for (int i = 0; i < int(siblings.size()); ++i) {
        if (siblings[i] == t) index = i;
        if (firstSame < 0 && siblings[i]->gameObject().name == o.name) firstSame = i;
      }
      if (!plain || firstSame != index) segment = "#" + std::to_string(index);
    } else {
      Engine& e = Engine::Current();
      const auto& roots = e.ActiveScene().roots();
      for (int i = 0; i < int(roots.size()); ++i) {
        if (roots[i] == &o) {
          int firstSame = -1;
          for (int j = 0; j < int(roots.size()) && firstSame < 0; ++j)
            if (roots[j]->name == o.name) firstSame = j;
          if (!plain || firstSame != i) segment = "#" + std::to_string(i);
          break;
        }
      }
    }
    path = "/" + segment + path;
  }
  return path;
}

}  // namespace eng
