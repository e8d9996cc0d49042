/*
 * Collects registration functions during static initialisation, runs them on the first
 * Registry::Get(), and then serves lookups by name, C++ type or method id. Add() stores each type
 * and records duplicates as errors; Finish() links bases and builds the flattened member tables.
 * Field(), Method() and IsA() read what Finish() built, so they see inherited members only after
 * it has run. The codec helpers use those tables to turn references and records into JSON and
 * back, and the argument helpers convert a Value to a method's parameter type.
 */
#include "engine/reflect/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// A function-local static, so it is constructed on first use. Defer() is called from static
// initialisers in other translation units, whose order relative to this one is unspecified.
std::vector<void (*)(Registry&)>& Deferred() {
  static std::vector<void (*)(Registry&)> list;
  return list;
}

// "engine/ui/Text.cpp:40": the file relative to the source tree, as the developer would open it.
std::string Where(const SourceLocation& at) {
  std::string_view file = at.file_name();
  constexpr std::string_view root = TRUCK_SOURCE_DIR "/";
  if (file.starts_with(root)) file.remove_prefix(root.size());
  while (file.starts_with("../")) file.remove_prefix(3);  // a build folder's relative path
  return std::string(file) + ":" + std::to_string(at.line());
}
}  // namespace

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "text";
    case ArgKind::Object: return "object";
    case ArgKind::Component: return "component";
    case ArgKind::Vec3: return "vector";
  }
  return "none";
}

// When two names share a value, the one listed first is returned. The pointer refers into
// `values`.
const std::string* EnumInfo::NameOf(int v) const {
  for (auto& [n, x] : values)
    if (x == v) return &n;
  return nullptr;
}

// `out` is written only on a match, so a caller's default survives an unknown name.
bool EnumInfo::ValueOf(std::string_view name, int& out) const {
  for (auto& [n, x] : values)
    if (n == name) return out = x, true;
  return false;
}

// Searches the flattened list, which holds one entry per name, so a derived type's field hides a
// base field of the same name.
const FieldInfo* TypeInfo::Field(std::string_view name) const {
  for (const FieldInfo* f : allFields_)
    if (f->name == name) return f;
  return nullptr;
}

// An id of 0 means the name has none, so the method table is not consulted.
const MethodInfo* TypeInfo::Method(std::string_view name) const {
  const NameId id = FindName(name);
  return id ? Method(id) : nullptr;
}

// A type counts as its own kind. The walk follows `base`, which is null until Finish() has
// resolved it.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// The result carries no information: it gives TRUCK_REFLECT a value to initialise a static with,
// which is what makes the call run at startup.
bool Registry::Defer(void (*fn)(Registry&)) {
  Deferred().push_back(fn);
  return true;
}

Registry& Registry::Get() {
  static Registry* reg = new Registry();  // never freed: types outlive every engine and static destructor
  static bool ready = false;
  if (!ready) {
    ready = true;  // before running them: a registration may ask for the registry
    // The list is moved out first, so a Defer() made by one of these functions cannot reallocate
    // the vector being walked.
    auto fns = std::move(Deferred());
    Deferred().clear();
    for (auto fn : fns) fn(*reg);
    (void)reg->Finish();  // the errors stay in errors(), for the program to report and stop on
  }
  return *reg;
}

// The reference returned stays valid as more types are added, because each TypeInfo has its own
// heap allocation and only the owning pointers move. The name is tested before the C++ type, so a
// registration that repeats both yields one error.
TypeInfo& Registry::Add(std::string name, std::type_index type, TypeInfo::Kind kind, SourceLocation where) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->id = Intern(name);
  info->kind = kind;
  info->type = type;
  info->where_ = where;
  TypeInfo* raw = info.get();
  // A second registration would silently replace the first (by name) or vanish (by type):
  // refuse it, keep the first, and let its builder write into a type nobody finds.
  if (auto it = byName_.find(name); it != byName_.end()) {
    errors_.push_back("type name \"" + name + "\" registered twice: at " + Where(it->second->where_) + " and at " +
                      Where(where));
  } else if (auto same = byType_.find(type); same != byType_.end()) {
    errors_.push_back("one C++ type registered twice: as \"" + same->second->name + "\" at " +
                      Where(same->second->where_) + " and as \"" + name + "\" at " + Where(where));
  } else {
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_.emplace(type, raw);
    return *raw;
  }
  refused_.push_back(std::move(info));
  return *raw;
}

// May be called repeatedly. Member checks cover only types added since the last call, while bases
// and member tables are redone for every type, since a new type may be the base of an older one.
bool Registry::Finish() {
  for (size_t i = checked_; i < types_.size(); ++i) {
    const TypeInfo& t = *types_[i];
    // Each member is compared with those before it and stops at the first match, so a name
    // registered three times gives two errors, both citing the first place.
    for (size_t a = 0; a < t.ownFields_.size(); ++a)
      for (size_t b = 0; b < a; ++b)
        if (t.ownFields_[a].name == t.ownFields_[b].name) {
          errors_.push_back(t.name + ": field \"" + t.ownFields_[a].name + "\" registered twice: at " +
                            Where(t.ownFields_[b].where) + " and at " + Where(t.ownFields_[a].where));
          break;
        }
    for (size_t a = 0; a < t.ownMethods_.size(); ++a)
      for (size_t b = 0; b < a; ++b)
        if (t.ownMethods_[a].name == t.ownMethods_[b].name) {
          errors_.push_back(t.name + ": method \"" + t.ownMethods_[a].name + "\" registered twice: at " +
                            Where(t.ownMethods_[b].where) + " and at " + Where(t.ownMethods_[a].where));
          break;
        }
  }
  // Runs over all types before any table is built, so a base may be registered after the types
  // derived from it. A base type of void means none was declared, and the index test keeps an
  // unresolved base from being reported again by later calls.
  for (size_t i = 0; i < types_.size(); ++i) {
    TypeInfo& t = *types_[i];
    auto it = byType_.find(t.baseType_);
    t.base = it == byType_.end() ? nullptr : it->second;
    if (!t.base && t.baseType_ != typeid(void) && i >= checked_)
      errors_.push_back(t.name + " (registered at " + Where(t.where_) + ") names base " + t.baseTypeName_ +
                        ", which is not registered: Base<> at " + Where(t.baseWhere_));
  }
  checked_ = types_.size();
  // Inherited members first: resolve in base-before-derived order.
  std::function<void(TypeInfo&)> build = [&](TypeInfo& t) {
    // The tables hold pointers into the ownFields_ and ownMethods_ vectors, which dangle if those
    // vectors grow. Rebuilding from empty refreshes them and avoids duplicate entries.
    t.allFields_.clear();
    t.allMethods_.clear();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* p = &t; p; p = p->base) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    for (const TypeInfo* p : chain) {
      for (const FieldInfo& f : p->ownFields_) {
        auto same = std::find_if(t.allFields_.begin(), t.allFields_.end(), [&](auto* g) { return g->name == f.name; });
        // The derived field takes over the base field's slot. With base fields A, B and derived
        // fields B, C the order is A, derived B, C.
        if (same != t.allFields_.end()) *same = &f;
        else t.allFields_.push_back(&f);
      }
      for (const MethodInfo& m : p->ownMethods_) {
        auto same = std::find_if(t.allMethods_.begin(), t.allMethods_.end(), [&](auto* g) { return g->id == m.id; });
        if (same != t.allMethods_.end()) *same = &m;  // a derived type's method of the same name wins
        else t.allMethods_.push_back(&m);
      }
    }
    // Sizes a table indexed directly by id: methods with ids 3 and 7 give eight slots, six of them
    // null. With no methods the table is empty, and the bounds check in Method() answers null.
    NameId maxId = 0;
    for (const MethodInfo* m : t.allMethods_) maxId = std::max(maxId, m->id);
    t.methodById_.assign(t.allMethods_.empty() ? 0 : maxId + 1, nullptr);
    for (const MethodInfo* m : t.allMethods_) t.methodById_[m->id] = m;
  };
  for (auto& t : types_) build(*t);
  // Compares against the count at the previous call, so errors that Add() recorded in between also
  // make this false, while older ones do not.
  const bool clean = errors_.size() == reported_;
  reported_ = errors_.size();
  return clean;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

// ---- codec helpers ----
namespace codec_detail {

// A null pointer becomes JSON null.
json WriteObjectRef(const GameObject* o) {
  if (!o) return nullptr;
  return json{{"ref", AddressablePath(*o)}, {"id", o->id()}};
}

json WriteComponentRef(const Component* c) {
  if (!c) return nullptr;
  return json{{"ref", AddressablePath(c->gameObject())}, {"id", c->gameObject().id()}, {"component", c->TypeName()}};
}

GameObject* ReadObject(const json& j, RefResolver& refs, std::string& error) { return refs.ResolveObject(j, error); }

// The object is resolved first, then the type: a "component" name in the JSON narrows the field's
// declared type and must derive from it. If the declared type is not registered, the named one is
// used unchecked against it.
Component* ReadComponent(const json& j, std::type_index type, RefResolver& refs, std::string& error) {
  GameObject* o = refs.ResolveObject(j, error);
  if (!o) return nullptr;
  const TypeInfo* want = Registry::Get().Find(type);
  if (j.is_object() && j.contains("component") && j["component"].is_string()) {
    const TypeInfo* named = Registry::Get().Find(j["component"].get<std::string>());
    if (!named) {
      error = "unknown component type " + j["component"].get<std::string>();
      return nullptr;
    }
    if (want && !named->IsA(*want)) {
      error = "component " + named->name + " is not a " + want->name;
      return nullptr;
    }
    want = named;
  }
  if (!want) {
    error = "the field's component type is not registered";
    return nullptr;
  }
  // Picks among several components of the type. A plain string reference, or a missing or
  // non-integer index, means the first one.
  const int index = j.is_object() && j.contains("index") && j["index"].is_number_integer() ? j["index"].get<int>() : 0;
  Component* c = o->GetComponent(*want, index);
  if (!c) error = "object " + o->Path() + " has no " + want->name;
  return c;
}

const TypeInfo* TypeOf(std::type_index type) { return Registry::Get().Find(type); }
const EnumInfo* EnumOf(std::type_index type) { return Registry::Get().FindEnum(type); }

std::string TypeNameOf(std::type_index type) {
  if (const TypeInfo* t = Registry::Get().Find(type)) return t->name;
  if (const EnumInfo* e = Registry::Get().FindEnum(type)) return e->name;
  return "value";
}

GameObject* OwnerOf(Component* c) { return &c->gameObject(); }

// Used when an object is copied: counts the same-typed components ahead of the original, then
// skips that many on the copy. For the second of its type `index` is 1; the first match lowers it
// to 0 and the second is returned. The decrement happens only when the types match.
Component* SameComponentOn(Component* original, GameObject* copyOwner) {
  if (!copyOwner) return nullptr;
  // The component at the same position among those of its type.
  const GameObject& src = original->gameObject();
  int index = 0;
  for (auto& c : src.components()) {
    if (c.get() == original) break;
    if (c->type() == original->type()) ++index;
  }
  for (auto& c : copyOwner->components())
    if (c->type() == original->type() && index-- == 0) return c.get();
  return nullptr;
}

json WriteRecord(const void* record, const TypeInfo& type) {
  json o = json::object();
  for (const FieldInfo* f : type.fields()) o[f->name] = f->get(record);
  return o;
}

// Fields absent from the JSON keep their current values. Keys are applied in turn, so on failure
// the fields read before the bad key have already changed.
bool ReadRecord(const json& j, void* record, const TypeInfo& type, RefResolver& refs, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object of the fields of " + type.name;
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = type.Field(it.key());
    if (!f) {
      error = type.name + " has no field " + it.key();
      return false;
    }
    if (!f->set(record, it.value(), refs, error)) {
      // Each nesting level puts its key in front, so the message reads as a path, such as "outer:
      // inner: expected an array of 3 numbers".
      error = it.key() + ": " + error;
      return false;
    }
  }
  return true;
}

// `remap` is empty for fields without references, and calling an empty std::function throws.
void RemapRecord(void* record, const TypeInfo& type, const RemapFn& remap) {
  for (const FieldInfo* f : type.fields())
    if (f->remap) f->remap(record, remap);
}

// The length must equal `n` exactly. On failure, elements of `out` before the bad one may already
// be written.
bool ReadFloats(const json& j, float* out, int n, std::string& error) {
  if (!j.is_array() || int(j.size()) != n) {
    error = "expected an array of " + std::to_string(n) + " numbers";
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      error = "expected an array of " + std::to_string(n) + " numbers";
      return false;
    }
    if (!FloatOf(j[i], out[i], error)) return false;
  }
  return true;
}

}  // namespace codec_detail

// ---- method argument conversion ----
namespace reflect_detail {

// In this overload set the type of `out` selects the accepted kinds; false means the kind does not
// convert, and `out` is then left alone. Here any non-zero int is true.
bool ArgTo(const Value& v, bool& out) {
  if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
  if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
  return false;
}
bool ArgTo(const Value& v, int& out) {
  if (auto* i = std::get_if<int>(&v)) return out = *i, true;
  // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&v)) return out = int(*f), true;
  if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
  return false;
}
bool ArgTo(const Value& v, float& out) {
  if (auto* f = std::get_if<float>(&v)) return out = *f, true;
  if (auto* i = std::get_if<int>(&v)) return out = float(*i), true;
  return false;
}
bool ArgTo(const Value& v, std::string& out) {
  if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
  return false;
}
bool ArgTo(const Value& v, Vec3& out) {
  if (auto* p = std::get_if<Vec3>(&v)) return out = *p, true;
  return false;
}
// Null with a true result is a valid "no object" argument, from an empty value or an empty
// reference. A component stands for its owner.
bool ArgTo(const Value& v, GameObject*& out) {
  if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;
  if (auto* o = std::get_if<Ref<GameObject>>(&v)) return out = o->get(), true;
  if (auto* c = std::get_if<Ref<Component>>(&v)) return out = *c ? &(*c)->gameObject() : nullptr, true;
  return false;
}
bool ArgTo(const Value& v, Ref<GameObject>& out) {
  GameObject* o = nullptr;
  if (!ArgTo(v, o)) return false;
  out = o;
  return true;
}

// Falls back to the mangled name when demangling fails. The buffer comes from malloc, so it is
// released with free, which accepts null.
std::string Demangled(const char* mangled) {
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

// A component of the wanted type is passed through; one of another type leads to a search of its
// object for the wanted type. An unregistered wanted type cannot be checked, so a component is
// returned as it is, but an object yields null.
Component* ArgComponent(const Value& v, std::type_index type) {
  const TypeInfo* want = Registry::Get().Find(type);
  GameObject* o = nullptr;
  if (auto* c = std::get_if<Ref<Component>>(&v)) {
    Component* comp = c->get();
    if (!comp) return nullptr;
    if (!want || (comp->type() && comp->type()->IsA(*want))) return comp;
    o = &comp->gameObject();
  } else if (auto* g = std::get_if<Ref<GameObject>>(&v)) {
    o = g->get();
  }
  if (!o || !want) return nullptr;
  return o->GetComponent(*want);
}

}  // namespace reflect_detail

}  // namespace eng
