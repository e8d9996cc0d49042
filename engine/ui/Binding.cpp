/*
 * Turns scene data into calls on components and back. Read resolves one binding and checks it
 * against the type registry, so a mismatch is found at load rather than at the first click; Write
 * produces the same keys again, and Remap renews the references a binding holds. ReadList and
 * WriteList do this for the array an event stores. At run time Invoke looks the component and
 * method up afresh by name, since the target may have changed or gone since reading, and reports
 * failure with an error line and false.
 */
#include "engine/ui/Binding.h"

#include <algorithm>
#include <iterator>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Gives the name for Invoke's error lines, such as "/Menu LevelMenu.startLevel". It must work
// without a target, because a lost target is one of the errors reported.
std::string Describe(const Binding& b) {
  const GameObject* t = b.target.get();
  return (t ? t->Path() : std::string("(no target)")) + " " + b.component + "." + b.method;
}

// How a binding's argument reads to a person: "an int", "a text", ...
std::string KindPhrase(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Object: return "an object";
    default: return std::string("a ") + ArgKindName(k);
  }
}

// The binding key that gives an argument of this kind, for error lines.
const char* KeyFor(ArgKind k) {
  // Component shares the "object" key, since a component argument is written as the path of the
  // object that carries it. Null means that no key can give this kind, and Read words its error
  // accordingly.
  switch (k) {
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object:
    case ArgKind::Component: return "object";
    default: return nullptr;
  }
}

}  // namespace

bool Binding::Invoke(const Value& eventValue) const {
  GameObject* t = target.get();
  if (!t) {
    Log::Error("UI binding " + Describe(*this) + ": the target object is gone");
    return false;
  }
  const TypeInfo* type = Registry::Get().Find(component);
  Component* c = type ? t->GetComponent(*type) : nullptr;
  if (!c) {
    Log::Error("UI binding " + Describe(*this) + ": the object has no " + component);
    return false;
  }
  // The component's own type is asked first and the named type second, so a method registered on
  // either is found. A component that reports no type falls back to the named one.
  const TypeInfo* actual = c->type() ? c->type() : type;
  const MethodInfo* m = actual->Method(method);
  if (!m) m = type->Method(method);
  if (!m) {
    Log::Error("UI binding " + Describe(*this) + ": " + component + " has no method " + method);
    return false;
  }
  // The binding's own argument wins over the event's value: with "int": 3 the method gets 3
  // whatever the event sent. Without one, a method taking nothing gets the empty argument, so a
  // slider's float can still fire a method without parameters.
  const bool own = !std::holds_alternative<std::monostate>(argument);
  const Value& arg = own ? argument : (m->arg == ArgKind::None ? argument : eventValue);
  bool fits = true;
  // Two failures are kept apart: Guarded returning false ends the call here, while fits carries
  // the answer of invoke itself, false when the method does not accept the kind of value passed.
  if (!Guarded(*c, method, [&] { fits = m->invoke(c, arg, nullptr); })) return false;
  if (!fits) {
    Log::Error("UI binding " + Describe(*this) + ": the method takes " + KindPhrase(m->arg) + ", not " +
               ValueKindName(arg));
    return false;
  }
  return true;
}

namespace binding_detail {

// Works on a local binding and moves it to out as the last step, so a failed read leaves out as it
// was. The order matters: the method must be known before the argument can be checked against it.
bool Read(const json& j, Binding& out, RefResolver& refs, std::string& error, ArgKind eventKind) {
  if (!j.is_object()) {
    error = "a binding is an object with \"target\", \"component\" and \"method\"";
    return false;
  }
  static const char* const argKeys[] = {"int", "float", "string", "bool", "object"};
  const char* argKey = nullptr;
  // An unknown key is an error, so a misspelt "strng" is reported instead of leaving the binding
  // without its argument. argKey ends up as the one argument key present, or null.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "target" || k == "component" || k == "method") continue;
    const char* const* found = std::find_if(std::begin(argKeys), std::end(argKeys), [&](const char* a) { return k == a; });
    if (found == std::end(argKeys)) {
      error = "unknown binding key \"" + k + "\" (target, component, method, int, float, string, bool, object)";
      return false;
    }
    if (argKey) {
      error = "a binding takes at most one argument; it has \"" + std::string(argKey) + "\" and \"" + k + "\"";
      return false;
    }
    argKey = *found;
  }
  // Presence is checked before the lookups below, because operator[] on a const json object must
  // not be given a missing key.
  for (const char* key : {"target", "component", "method"})
    if (!j.contains(key)) {
      error = std::string("a binding needs \"") + key + "\"";
      return false;
    }
  if (!j["component"].is_string() || !j["method"].is_string()) {
    error = "a binding's \"component\" and \"method\" are names";
    return false;
  }
  Binding b;
  b.component = j["component"].get<std::string>();
  b.method = j["method"].get<std::string>();
  // A null target is refused by name here, since the checks below dereference the target.
  if (j["target"].is_null()) {
    error = "the binding to " + b.component + "." + b.method + " has no target";
    return false;
  }
  std::string e;
  if (!Codec<Ref<GameObject>>::Read(j["target"], b.target, refs, e)) {
    error = "target: " + e;
    return false;
  }
  // The registry holds other kinds of type too; a name that belongs to one of those is refused
  // like an unknown name.
  const TypeInfo* type = Registry::Get().Find(b.component);
  if (!type || type->kind != TypeInfo::Kind::Component) {
    error = "unknown component type " + b.component;
    return false;
  }
  const MethodInfo* m = type->Method(b.method);
  if (!m) {
    error = b.component + " has no method " + b.method;
    return false;
  }
  // The target must already carry the component when its binding is read.
  if (!b.target->GetComponent(*type)) {
    error = "object " + b.target->Path() + " has no " + b.component;
    return false;
  }

  const std::string where = b.component + "." + b.method;
  // Without an argument of its own, the binding fits a method that takes nothing or exactly what
  // the event sends. A float event may call a method taking a float, but one taking an int needs
  // an "int" key.
  if (!argKey) {
    if (m->arg != ArgKind::None && m->arg != eventKind) {
      const char* key = KeyFor(m->arg);
      error = where + " takes " + KindPhrase(m->arg) +
              (key ? "; give it as \"" + std::string(key) + "\": ..." : std::string("; a binding cannot pass one"));
      return false;
    }
    out = std::move(b);
    return true;
  }
  const json& v = j[argKey];
  const std::string key = argKey;
  ArgKind given = ArgKind::None;
  if (key == "int") {
    int x = 0;
    // The integer test comes first so that 3.0, which JSON parsing stores as a floating-point
    // number, is refused rather than converted.
    if (!v.is_number_integer() || !Codec<int>::Read(v, x, refs, e)) {
      error = "\"int\" must be a 32-bit integer";
      return false;
    }
    given = ArgKind::Int;
    b.argument = x;
  } else if (key == "float") {
    // Whole numbers pass as well: "float": 2 is stored as 2.0f.
    if (!v.is_number()) {
      error = "\"float\" must be a number";
      return false;
    }
    given = ArgKind::Float;
    b.argument = v.get<float>();
  } else if (key == "string") {
    if (!v.is_string()) {
      error = "\"string\" must be a text";
      return false;
    }
    given = ArgKind::String;
    b.argument = v.get<std::string>();
  } else if (key == "bool") {
    if (!v.is_boolean()) {
      error = "\"bool\" must be true or false";
      return false;
    }
    given = ArgKind::Bool;
    b.argument = v.get<bool>();
  } else {
    // "object" is the one key left, as the scan above admits no others.
    given = ArgKind::Object;
    Ref<GameObject> o;
    if (!Codec<Ref<GameObject>>::Read(v, o, refs, e)) {
      error = "object: " + e;
      return false;
    }
    // An object given for a component parameter must carry that component. The check is skipped
    // for an empty reference and for a component type the registry does not know.
    if (m->arg == ArgKind::Component && o) {
      const TypeInfo* want = Registry::Get().Find(m->argComponent);
      if (want && !o->GetComponent(*want)) {
        error = where + " takes a " + want->name + "; object " + o->Path() + " has none";
        return false;
      }
    }
    b.argument = o;
  }
  // Kinds must match exactly, with no number conversion: "int": 3 for a method taking a float is
  // refused. The one exception is an object standing for a component on it.
  const bool fits = m->arg == given || (given == ArgKind::Object && m->arg == ArgKind::Component);
  if (!fits) {
    error = where + " takes " + KindPhrase(m->arg) + ", not " + KindPhrase(given);
    return false;
  }
  out = std::move(b);
  return true;
}

json Write(const Binding& b) {
  json j = json::object();
  j["target"] = Codec<Ref<GameObject>>::Write(b.target);
  j["component"] = b.component;
  j["method"] = b.method;
  // An empty argument matches no branch and writes no key, which Read takes as a binding without
  // an argument.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) j["bool"] = v;
        else if constexpr (std::is_same_v<T, int>) j["int"] = v;
        else if constexpr (std::is_same_v<T, float>) j["float"] = v;
        else if constexpr (std::is_same_v<T, std::string>) j["string"] = v;
        else if constexpr (std::is_same_v<T, Ref<GameObject>>) j["object"] = Codec<Ref<GameObject>>::Write(v);
      },
      b.argument);
  return j;
}

// The argument can hold an object reference as well as the target; leaving it out would keep it
// pointing at the old object.
void Remap(Binding& b, const RemapFn& remap) {
  Codec<Ref<GameObject>>::Remap(b.target, remap);
  if (auto* o = std::get_if<Ref<GameObject>>(&b.argument)) Codec<Ref<GameObject>>::Remap(*o, remap);
}

// Fills a separate list first, so one bad entry leaves out unchanged. The error gains the entry's
// index, counted from 0, as in "binding 2: unknown component type ...".
bool ReadList(const json& j, std::vector<Binding>& out, RefResolver& refs, std::string& error, ArgKind eventKind) {
  if (!j.is_array()) {
    error = "expected an array of bindings";
    return false;
  }
  std::vector<Binding> list(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!Read(j[i], list[i], refs, error, eventKind)) {
      error = "binding " + std::to_string(i) + ": " + error;
      return false;
    }
  }
  out = std::move(list);
  return true;
}

json WriteList(const std::vector<Binding>& list) {
  // Starting from an explicit array makes an empty list write [] and not null, which ReadList
  // would refuse.
  json a = json::array();
  for (const Binding& b : list) a.push_back(Write(b));
  return a;
}

}  // namespace binding_detail
}  // namespace eng
