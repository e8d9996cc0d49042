// Requests about scene objects: find, object, get, set, call, send.
#include <functional>

#include "engine/app/WireValues.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
using automation::Error;
using automation::Require;

std::string Text(const json& request, const char* field) {
  const json& v = Require(request, field);
  if (!v.is_string()) throw Error(std::string("\"") + field + "\" must be a text");
  return v.get<std::string>();
}

// A name registered as some other kind of type is refused just like an unknown one, so callers can
// rely on getting a component type.
const TypeInfo& ComponentType(const std::string& name) {
  const TypeInfo* t = Registry::Get().Find(name);
  if (!t || t->kind != TypeInfo::Kind::Component) throw Error("unknown component type " + name);
  return *t;
}

// Builds the tail of a "has no such member" message, so the driver sees which names would have
// worked. With what = "fields" and members a and b it gives " (its fields: a, b)", with no members
// " (it has no fields)". Items must hold pointers.
template <class Items, class NameOf>
std::string Listing(const char* what, const Items& items, NameOf nameOf) {
  std::string out;
  for (const auto* i : items) out += (out.empty() ? "" : ", ") + nameOf(i);
  return out.empty() ? std::string(" (it has no ") + what + ")" : std::string(" (its ") + what + ": " + out + ")";
}

json Summary(const GameObject& o) {
  return {{"id", o.id()},
          {"path", AddressablePath(o)},
          {"name", o.name},
          {"tag", o.tag},
          {"active_self", o.activeSelf()},
          {"active_in_hierarchy", o.activeInHierarchy()}};
}

// The conditions given are combined with "and". The walk goes depth first, a parent before its
// children, and enters the children whether or not the parent matched. No match is not an error:
// the answer is an empty array.
json FindObjects(const json& req) {
  const bool byName = req.contains("name"), byTag = req.contains("tag"), byType = req.contains("component");
  if (!byName && !byTag && !byType) throw Error("find takes \"name\", \"tag\" or \"component\" (or several: all must match)");
  const std::string name = byName ? Text(req, "name") : "";
  const std::string tag = byTag ? Text(req, "tag") : "";
  // Looked up before the walk, so a misspelt type name is reported instead of looking like a
  // search that found nothing.
  const TypeInfo* type = byType ? &ComponentType(Text(req, "component")) : nullptr;
  json found = json::array();
  // A std::function rather than a plain lambda, because the body calls itself by name for each
  // child.
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if ((!byName || o.name == name) && (!byTag || o.tag == tag) && (!type || o.GetComponent(*type)))
      found.push_back(Summary(o));
    for (Transform* child : o.transform().children()) visit(child->gameObject());
  };
  for (GameObject* root : LoadedRoots()) visit(*root);
  return {{"objects", std::move(found)}};
}

// Starts from the same Summary that find returns and adds the poses, the parent, the children and
// the components, so an object reads alike in both answers.
json DescribeObject(const json& req) {
  GameObject& o = automation::Address(req);
  const Transform& t = o.transform();
  json answer = Summary(o);
  answer["position"] = Codec<Vec3>::Write(t.GetPosition());
  answer["rotation"] = Codec<Quat>::Write(t.GetRotation());
  answer["local_position"] = Codec<Vec3>::Write(t.localPosition());
  answer["local_rotation"] = Codec<Quat>::Write(t.localRotation());
  answer["local_scale"] = Codec<Vec3>::Write(t.localScale());
  for (const char* pose : {"position", "rotation", "local_position", "local_rotation", "local_scale"})
    ShortenFloats(answer[pose]);
  // A root object answers null here, so the key is present either way.
  answer["parent"] = t.parent() ? ObjectRef(t.parent()->gameObject()) : json(nullptr);
  json children = json::array();
  // Children are listed by bare name, so two siblings with the same name give two equal entries.
  for (const Transform* c : t.children()) children.push_back(c->gameObject().name);
  answer["children"] = std::move(children);
  json components = json::array();
  for (const auto& c : o.components()) components.push_back(c->TypeName());
  answer["components"] = std::move(components);
  return answer;
}

// The field a get or set names: on an addressed component, or a static field with no address.
struct FieldTarget {
  // Set in each target that TargetOf returns, since a missing field throws there; GetField and
  // SetField use it unchecked.
  const FieldInfo* field = nullptr;
  void* self = nullptr;  // the Component, or nullptr for a static field
  std::string where;     // "Timer.MaxTime of /GamePlay/Timer", for error messages
};

// Shared by get and set. "path" or "id" selects a component on an object; without either,
// "component" must name the type and just its static fields can be reached. Failures throw, so a
// returned target is complete.
FieldTarget TargetOf(const json& req) {
  const std::string fieldName = Text(req, "field");
  FieldTarget target;
  if (req.contains("path") || req.contains("id")) {
    GameObject& o = automation::Address(req);
    Component& c = automation::AddressedComponent(o, req);
    const TypeInfo& type = *c.type();  // the actual type: a derived type's fields too
    target.field = type.Field(fieldName);
    if (!target.field)
      throw Error(type.name + " has no field " + fieldName +
                  Listing("fields", type.fields(), [](const FieldInfo* f) { return f->name; }));
    target.self = &c;
    target.where = type.name + "." + fieldName + " of " + o.Path();
    return target;
  }
  const TypeInfo& type = ComponentType(Text(req, "component"));
  target.field = type.Field(fieldName);
  if (!target.field)
    throw Error(type.name + " has no field " + fieldName +
                Listing("fields", type.fields(), [](const FieldInfo* f) { return f->name; }));
  // With no object there is no instance to pass, so an instance field has to be stopped here,
  // before its getter or setter is called with a null self.
  if (!target.field->isStatic)
    throw Error(type.name + "." + fieldName + " is not a static field: address an object with \"path\" or \"id\"");
  target.where = type.name + "." + fieldName;
  return target;
}

json GetField(const json& req) {
  const FieldTarget t = TargetOf(req);
  json value = t.field->get(t.self);
  ShortenFloats(value);
  return {{"value", std::move(value)}};
}

json SetField(const json& req) {
  const FieldTarget t = TargetOf(req);
  const json& value = Require(req, "value");
  // A field counts as read-only by its flag or by having no setter. This must come before the call
  // below, which would otherwise call an empty setter.
  if (t.field->readOnly || !t.field->set) throw Error(t.where + " is read-only");
  WireRefResolver refs;
  std::string error;
  // The setter says what was wrong with the value; the field's place and type are put in front, so
  // the driver can tell what was expected.
  if (!t.field->set(t.self, value, refs, error))
    throw Error(t.where + " (" + t.field->typeName() + "): " + error);
  return json::object();
}

// Goes by the first letter alone: "int" becomes "an int", "float" becomes "a float".
std::string WithArticle(const char* kind) {
  const bool vowel = std::string_view("aeiou").find(kind[0]) != std::string_view::npos;
  return std::string(vowel ? "an " : "a ") + kind;
}

// A method of an addressed component, or a static function of a type named with no address.
json CallMethod(const json& req) {
  // The order matters from here on: the type is settled first, then the method is looked up in it,
  // then the argument is converted for that method, and last the call is made. A request that
  // fails in an earlier step never runs game code through invoke.
  const std::string name = Text(req, "method");
  const bool addressed = req.contains("path") || req.contains("id");
  Component* self = nullptr;
  const TypeInfo* type = nullptr;
  std::string where;
  if (addressed) {
    GameObject& o = automation::Address(req);
    self = &automation::AddressedComponent(o, req);
    type = self->type();  // the actual type: a derived type's methods too
    where = type->name + "." + name + " of " + o.Path();
  } else {
    type = &ComponentType(Text(req, "component"));
    where = type->name + "." + name;
  }
  const MethodInfo* m = type->Method(name);
  if (!m)
    throw Error(type->name + " has no method " + name +
                Listing("methods", type->methods(), [](const MethodInfo* mi) { return mi->name; }));
  // A static function may still be called through an addressed object; the reverse, an instance
  // method without an object, is refused.
  if (!self && !m->isStatic)
    throw Error(where + " is not a static function: address an object with \"path\" or \"id\"");
  // Starting from an empty array makes a request without "args" mean the same as one with [].
  json args = json::array();
  if (req.contains("args")) {
    args = req["args"];
    if (!args.is_array()) throw Error("\"args\" must be an array of 0 or 1 values");
  }
  if (args.size() > 1) throw Error(where + " is called with at most one argument, not " + std::to_string(args.size()));
  Value arg;
  // One value is converted to what the method takes. With no value, a method that takes an
  // argument is refused instead of being given a default.
  if (args.size() == 1) arg = ArgumentFor(*m, args[0], where);
  else if (m->arg != ArgKind::None) throw Error(where + " takes " + WithArticle(ArgKindName(m->arg)) + " argument");
  Value result;
  if (!m->invoke(self, arg, &result))
    throw Error(where + " takes " + WithArticle(ArgKindName(m->arg)) + " argument");
  // A method that returns nothing answers {}, so the driver can tell it from one that returned a
  // value.
  if (!m->returnsValue) return json::object();
  json value = ValueToJson(result);
  ShortenFloats(value);
  return {{"result", std::move(value)}};
}

// Answers with what SendMessage returns under "receivers". A request without "arg" sends an empty
// Value, while an "arg" of null still goes through MessageArgument.
json SendToObject(const json& req) {
  GameObject& o = automation::Address(req);
  const std::string message = Text(req, "message");
  const Value arg = req.contains("arg") ? MessageArgument(req["arg"]) : Value();
  return {{"receivers", o.SendMessage(message, arg)}};
}
}  // namespace

TRUCK_AUTOMATION_OP(find, "find", FindObjects);
TRUCK_AUTOMATION_OP(object, "object", DescribeObject);
TRUCK_AUTOMATION_OP(get, "get", GetField);
TRUCK_AUTOMATION_OP(set, "set", SetField);
TRUCK_AUTOMATION_OP(call, "call", CallMethod);
TRUCK_AUTOMATION_OP(send, "send", SendToObject);

}  // namespace eng
