/*
 * Converts between JSON and the values that methods and messages take. ArgumentFor reads by the
 * kind the method declares, while MessageArgument goes by the JSON's own type. The readers they
 * call fill an error text and return null or false, and those two functions turn that into a
 * thrown Error. ValueToJson goes the other way, and ShortenFloats tidies float numbers in JSON
 * already built.
 */
#include "engine/app/WireValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

using automation::Error;

namespace {
GameObject* ById(const json& id, std::string& error) {
  // JSON integers may be stored signed or unsigned, so the sign is tested only for the signed
  // form: 5 passes, while -1 and 5.0 are refused.
  if (!id.is_number_integer() || (!id.is_number_unsigned() && id.get<int64_t>() < 0)) {
    error = "\"id\" must be an object id (a whole number)";
    return nullptr;
  }
  const uint64_t n = id.get<uint64_t>();
  // An id may belong to an Object that is not a GameObject; the cast makes that null too, so it
  // gets the same error as a dead id.
  auto* o = dynamic_cast<GameObject*>(Object::Resolve(Handle::FromId(n)));
  if (!o) error = "no live object with id " + std::to_string(n);
  return o;
}

GameObject* ByPath(const json& path, std::string& error) {
  if (!path.is_string()) {
    error = "\"ref\" must be a path such as \"/Canvas/HUD\"";
    return nullptr;
  }
  const std::string p = path.get<std::string>();
  GameObject* o = automation::FindPath(p);
  if (!o) error = "no object at path " + p;
  return o;
}
}  // namespace

GameObject* WireRefResolver::ResolveObject(const json& ref, std::string& error) {
  if (ref.is_string()) return ByPath(ref, error);
  if (ref.is_object()) {
    // The key's presence decides, not its success: a stale id is an error even when "ref" beside
    // it would resolve.
    if (ref.contains("id")) return ById(ref["id"], error);
    if (ref.contains("ref")) return ByPath(ref["ref"], error);
  }
  // JSON null also ends here as an error, so a caller that accepts null has to test for it first,
  // as ArgumentFor does.
  error = "a reference is {\"ref\": \"/path\"}, {\"id\": N} or null";
  return nullptr;
}


json ObjectRef(const GameObject& object) { return json{{"ref", AddressablePath(object)}, {"id", object.id()}}; }

Value ArgumentFor(const MethodInfo& method, const json& value, const std::string& where) {
  WireRefResolver refs;
  std::string error;
  // Never returns: the Value result type only lets it stand in a conditional beside Value(b). It
  // captures `error` by reference, so it appends whatever the failed reader has just written.
  auto fail = [&](const std::string& what) -> Value {
    throw Error(where + " takes " + what + (error.empty() ? "" : ": " + error));
  };
  switch (method.arg) {
    // Throws whatever the value, null included, so this function is only for methods that take an
    // argument.
    case ArgKind::None: return fail("no argument");
    case ArgKind::Bool: {
      bool b;
      return Codec<bool>::Read(value, b, refs, error) ? Value(b) : fail("a bool");
    }
    case ArgKind::Int: {
      int i;
      return Codec<int>::Read(value, i, refs, error) ? Value(i) : fail("an int");
    }
    case ArgKind::Float: {
      float f;
      return Codec<float>::Read(value, f, refs, error) ? Value(f) : fail("a float");
    }
    case ArgKind::String: {
      std::string s;
      return Codec<std::string>::Read(value, s, refs, error) ? Value(s) : fail("a text");
    }
    case ArgKind::Vec3: {
      Vec3 v;
      return Codec<Vec3>::Read(value, v, refs, error) ? Value(v) : fail("a 3-vector");
    }
    case ArgKind::Object: {
      if (value.is_null()) return Value();  // an empty reference converts to every parameter kind
      GameObject* o = refs.ResolveObject(value, error);
      return o ? Value(Ref<GameObject>(o)) : fail("an object reference");
    }
    case ArgKind::Component: {
      if (value.is_null()) return Value();
      Component* c = codec_detail::ReadComponent(value, method.argComponent, refs, error);
      return c ? Value(Ref<Component>(c)) : fail("a " + codec_detail::TypeNameOf(method.argComponent) + " reference");
    }
  }
  return fail("an argument of an unknown kind");
}

Value MessageArgument(const json& value) {
  WireRefResolver refs;
  std::string error;
  switch (value.type()) {
    case json::value_t::null: return Value();
    case json::value_t::boolean: return Value(value.get<bool>());
    case json::value_t::number_integer:
    // The JSON spelling picks the kind: 5 becomes an int and 5.0 a float.
    case json::value_t::number_unsigned: {
      int i;
      if (!Codec<int>::Read(value, i, refs, error)) throw Error("\"arg\": " + error);
      return Value(i);
    }
    case json::value_t::number_float: {
      float f;
      if (!FloatOf(value, f, error)) throw Error("\"arg\": " + error);
      return Value(f);
    }
    case json::value_t::string: return Value(value.get<std::string>());
    case json::value_t::array: {
      Vec3 v;
      if (!Codec<Vec3>::Read(value, v, refs, error)) throw Error("\"arg\": an array argument is a 3-vector: " + error);
      return Value(v);
    }
    case json::value_t::object: {
      // Tested first because a component reference also carries "ref" or "id" and would otherwise
      // resolve to its GameObject.
      if (value.contains("component")) {
        Component* c = codec_detail::ReadComponent(value, typeid(Component), refs, error);
        if (!c) throw Error("\"arg\": " + error);
        return Value(Ref<Component>(c));
      }
      GameObject* o = refs.ResolveObject(value, error);
      if (!o) throw Error("\"arg\": " + error);
      return Value(Ref<GameObject>(o));
    }
    default: throw Error("\"arg\" must be null, a bool, a number, a text, a 3-vector or a reference");
  }
}

json ValueToJson(const Value& value) {
  struct Visit {
    json operator()(std::monostate) const { return nullptr; }
    json operator()(bool b) const { return b; }
    json operator()(int i) const { return i; }
    json operator()(float f) const { return f; }
    json operator()(const std::string& s) const { return s; }
    json operator()(const Vec3& v) const { return Codec<Vec3>::Write(v); }
    json operator()(const Ref<GameObject>& r) const { return r ? ObjectRef(*r) : json(nullptr); }
    json operator()(const Ref<Component>& r) const {
      if (!r) return nullptr;
      // The path and id are those of the owning object; only "component" tells which part of it is
      // meant.
      json j = ObjectRef(r->gameObject());
      j["component"] = r->TypeName();
      return j;
    }
  };
  return std::visit(Visit{}, value);
}

// Works in place and recurses through objects and arrays. Example: 0.1f widened to double is
// 0.10000000149011612; its shortest float text is "0.1", which is read back as the double 0.1.
void ShortenFloats(json& value) {
  switch (value.type()) {
    case json::value_t::object:
    case json::value_t::array:
      for (auto& child : value) ShortenFloats(child);
      break;
    case json::value_t::number_float: {
      const double d = value.get<double>();
      if (d == 0) {
        value = 0.0;  // no "-0.0" from an angle that came out as negative zero
        break;
      }
      // Whole numbers gain nothing from this. Magnitudes beyond float's range must not reach the
      // cast below, and those under its smallest normal value are left as they are.
      if (!std::isfinite(d) || d == std::floor(d) || std::fabs(d) > std::numeric_limits<float>::max() ||
          std::fabs(d) < std::numeric_limits<float>::min())
        break;
      const float f = float(d);
      // A double that is no exact float keeps its digits. This also makes a second pass harmless:
      // 0.1, once shortened, fails this test.
      if (double(f) != d) break;
      char buf[32];
      // The float overload matters, since shortest digits for the double would be the long form
      // again. to_chars writes no terminator, so one is added for strtod.
      auto res = std::to_chars(buf, buf + sizeof buf, f);
      *res.ptr = 0;
      value = std::strtod(buf, nullptr);
      break;
    }
    default: break;
  }
}

}  // namespace eng
