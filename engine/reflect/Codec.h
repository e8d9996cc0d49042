/*
 * Converts field values to and from JSON, choosing the codec for each type at compile time. Write
 * builds the JSON; Read parses into a reference and reports failure by returning false with the
 * reason in its error string. Arrays and optionals recurse into the codec of their element, while
 * object references and records pass through the non-template functions of codec_detail, which
 * work on type_index or TypeInfo. RefResolver is threaded through each Read, so a reference nested
 * in arrays or optionals still reaches it. Codecs that can hold references also offer Remap, which
 * redirects them with a caller's object-to-object function.
 */
#pragma once
// JSON codecs for field types. A field of type T is readable from scene data and automation
// when Codec<T> exists. Modules specialise it for their own value types (clips, materials, ...).
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

using json = nlohmann::json;
class Component;
class GameObject;
class RefResolver;
class TypeInfo;
struct EnumInfo;
struct Record;
using RemapFn = std::function<GameObject*(GameObject*)>;

namespace codec_detail {
json WriteObjectRef(const GameObject* o);
json WriteComponentRef(const Component* c);
GameObject* ReadObject(const json& j, RefResolver& refs, std::string& error);
/// The component of `type` on the object `j` names (or its "component" entry when given).
Component* ReadComponent(const json& j, std::type_index type, RefResolver& refs, std::string& error);
// The record codec dereferences this result without a test, so a type must have its TypeInfo
// available before its codec is used.
const TypeInfo* TypeOf(std::type_index type);
const EnumInfo* EnumOf(std::type_index type);
std::string TypeNameOf(std::type_index type);
GameObject* OwnerOf(Component* c);
Component* SameComponentOn(Component* original, GameObject* copyOwner);
json WriteRecord(const void* record, const TypeInfo& type);
bool ReadRecord(const json& j, void* record, const TypeInfo& type, RefResolver& refs, std::string& error);
void RemapRecord(void* record, const TypeInfo& type, const RemapFn& remap);
// `out` must have room for `n` floats; VecCodec passes a local array of exactly N.
bool ReadFloats(const json& j, float* out, int n, std::string& error);
}  // namespace codec_detail

// Has no definition, so using a type without a specialisation fails at compile time. Enable is the
// slot where the enum, component and record specialisations put their enable_if_t condition.
template <class T, class Enable>
struct Codec;

template <>
struct Codec<bool> {
  static std::string TypeName() { return "bool"; }
  static json Write(bool v) { return v; }
  static bool Read(const json& j, bool& v, RefResolver&, std::string& e) {
    if (j.is_boolean()) return v = j.get<bool>(), true;
    // Integers count as flags: 0 is false and 2 or -1 is true. A float such as 1.0 is refused.
    if (j.is_number_integer()) return v = j.get<int64_t>() != 0, true;
    e = "expected true or false";
    return false;
  }
};

template <>
struct Codec<int> {
  static std::string TypeName() { return "int"; }
  static json Write(int v) { return v; }
  static bool Read(const json& j, int& v, RefResolver&, std::string& e) {
    // Checked before any conversion: a double or an unsigned past the range of int does not
    // convert to anything defined.
    if (j.is_number_unsigned()) {
      // Unsigned values come first because is_number_integer() is true for them as well.
      // 18446744073709551615 fetched as int64_t would turn into -1 and pass the signed range check
      // below.
      if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) {
        e = "integer out of 32-bit range";
        return false;
      }
      v = int(j.get<uint64_t>());
      return true;
    }
    if (j.is_number_integer()) {
      const int64_t x = j.get<int64_t>();
      if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) {
        e = "integer out of 32-bit range";
        return false;
      }
      v = int(x);
      return true;
    }
    // Whole-valued floats are accepted: 3.0 gives 3, while 3.5 falls through to "expected an
    // integer". 1e10 is whole too, so it needs the range check before the cast. Both limits of int
    // are exact as doubles, which makes that comparison exact.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      const double d = j.get<double>();
      if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max())) {
        e = "integer out of 32-bit range";
        return false;
      }
      return v = int(d), true;
    }
    e = "expected an integer";
    return false;
  }
};

/// A JSON number as a float; false with `e` set when it is past a float's range.
inline bool FloatOf(const json& j, float& v, std::string& e) {
  // Integers arrive here as well, and the value is compared as a double because an out-of-range
  // cast to float would be undefined. For example, 1e39 is refused, while 0.1 passes and is
  // rounded to the nearest float.
  const double d = j.get<double>();
  if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
    e = "number out of the range of a float";
    return false;
  }
  v = float(d);
  return true;
}

template <>
struct Codec<float> {
  static std::string TypeName() { return "float"; }
  static json Write(float v) { return v; }
  static bool Read(const json& j, float& v, RefResolver&, std::string& e) {
    if (j.is_number()) return FloatOf(j, v, e);
    e = "expected a number";
    return false;
  }
};

template <>
struct Codec<double> {
  // The same name as Codec<float>, so the type name does not tell the two widths apart. Read needs
  // no range check here, since nothing is narrowed to float.
  static std::string TypeName() { return "float"; }
  static json Write(double v) { return v; }
  static bool Read(const json& j, double& v, RefResolver&, std::string& e) {
    if (j.is_number()) return v = j.get<double>(), true;
    e = "expected a number";
    return false;
  }
};

template <>
struct Codec<std::string> {
  static std::string TypeName() { return "text"; }
  static json Write(const std::string& v) { return v; }
  static bool Read(const json& j, std::string& v, RefResolver&, std::string& e) {
    if (j.is_string()) return v = j.get<std::string>(), true;
    e = "expected a text";
    return false;
  }
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string TypeName() { return std::to_string(N) + "-vector"; }
  static json Write(const V& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static bool Read(const json& j, V& v, RefResolver&, std::string& e) {
    float f[N];
    // Parsed into a local array first, so a failed read leaves `v` as it was.
    if (!codec_detail::ReadFloats(j, f, N, e)) return false;
    for (int i = 0; i < N; ++i) v[i] = f[i];
    return true;
  }
};
template <> struct Codec<Vec2> : VecCodec<2> {};
template <> struct Codec<Vec3> : VecCodec<3> {};
template <> struct Codec<Vec4> : VecCodec<4> {};

/// Rotations travel as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static std::string TypeName() { return "rotation"; }
  // Several sets of angles can describe one rotation, so a value that is read and written again
  // may show different numbers for the same orientation.
  static json Write(const Quat& q) { return Codec<Vec3>::Write(EulerFromQuat(q)); }
  static bool Read(const json& j, Quat& q, RefResolver& r, std::string& e) {
    Vec3 d;
    if (!Codec<Vec3>::Read(j, d, r, e)) return false;
    q = QuatFromEuler(d);
    return true;
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string TypeName() { return codec_detail::TypeNameOf(typeid(E)); }
  static json Write(E v);
  static bool Read(const json& j, E& v, RefResolver&, std::string& e);
};

template <>
struct Codec<Ref<GameObject>> {
  static std::string TypeName() { return "object"; }
  static json Write(const Ref<GameObject>& r) { return codec_detail::WriteObjectRef(r.get()); }
  static bool Read(const json& j, Ref<GameObject>& v, RefResolver& refs, std::string& e) {
    // Null is a valid value that clears the reference. It must be handled before ReadObject, whose
    // null result means failure.
    if (j.is_null()) return v = nullptr, true;
    GameObject* o = codec_detail::ReadObject(j, refs, e);
    if (!o) return false;
    v = o;
    return true;
  }
  static void Remap(Ref<GameObject>& v, const RemapFn& f) {
    // An empty reference is skipped, so `f` is not called with null here.
    if (GameObject* o = v.get()) v = f(o);
  }
};

// C must be a complete type wherever this is instantiated, as both the base-class test and the
// dynamic_cast depend on it.
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static std::string TypeName() { return codec_detail::TypeNameOf(typeid(C)); }
  static json Write(const Ref<C>& r) { return codec_detail::WriteComponentRef(r.get()); }
  static bool Read(const json& j, Ref<C>& v, RefResolver& refs, std::string& e) {
    if (j.is_null()) return v = nullptr, true;
    Component* c = codec_detail::ReadComponent(j, typeid(C), refs, e);
    if (!c) return false;
    // ReadComponent returns the base type, so the cast confirms the class before `v` changes; a
    // mismatch leaves the old reference in place.
    C* typed = dynamic_cast<C*>(c);
    if (!typed) {
      e = "the component is not a " + TypeName();
      return false;
    }
    v = typed;
    return true;
  }
  static void Remap(Ref<C>& v, const RemapFn& f) {
    C* c = v.get();
    if (!c) return;
    // The mapping knows objects, not components, so the component is mapped through its owner and
    // then looked up on the mapped object. When the owner maps to itself the reference stays
    // untouched. When the lookup or the cast yields null, the reference becomes empty.
    GameObject* owner = codec_detail::OwnerOf(c);
    GameObject* mapped = f(owner);
    if (mapped != owner) v = dynamic_cast<C*>(codec_detail::SameComponentOn(c, mapped));
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string TypeName() { return "array of " + Codec<T>::TypeName(); }
  static json Write(const std::vector<T>& v) {
    json a = json::array();
    for (const T& x : v) a.push_back(Codec<T>::Write(x));
    return a;
  }
  static bool Read(const json& j, std::vector<T>& v, RefResolver& refs, std::string& e) {
    if (!j.is_array()) {
      e = "expected an array";
      return false;
    }
    // Elements are built in a separate vector and moved in at the end, so one bad element leaves
    // `v` unchanged. On success the old contents are replaced, not merged.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!Codec<T>::Read(j[i], out[i], refs, e)) {
        // Each level adds its index in front. Reading [[1], ["a"]] as an array of float arrays
        // gives "element 1: element 0: expected a number".
        e = "element " + std::to_string(i) + ": " + e;
        return false;
      }
    }
    v = std::move(out);
    return true;
  }
  static void Remap(std::vector<T>& v, const RemapFn& f) {
    // Tested at compile time, so an array whose element codec has no Remap, such as one of int,
    // still compiles and this call does nothing.
    if constexpr (requires(T& x) { Codec<T>::Remap(x, f); })
      for (T& x : v) Codec<T>::Remap(x, f);
  }
};

/// An optional value travels as null when empty.
template <class T>
struct Codec<std::optional<T>> {
  static std::string TypeName() { return Codec<T>::TypeName() + " or null"; }
  static json Write(const std::optional<T>& v) { return v ? Codec<T>::Write(*v) : json(nullptr); }
  static bool Read(const json& j, std::optional<T>& v, RefResolver& refs, std::string& e) {
    if (j.is_null()) return v.reset(), true;
    // Parsing starts from a fresh T, not from the value `v` held before, and `v` is assigned only
    // on success.
    T x{};
    if (!Codec<T>::Read(j, x, refs, e)) return false;
    v = std::move(x);
    return true;
  }
  static void Remap(std::optional<T>& v, const RemapFn& f) {
    if constexpr (requires(T& x) { Codec<T>::Remap(x, f); })
      if (v) Codec<T>::Remap(*v, f);
  }
};

template <class R>
struct Codec<R, std::enable_if_t<std::is_base_of_v<Record, R>>> {
  static const TypeInfo& Type() { return *codec_detail::TypeOf(typeid(R)); }
  static std::string TypeName() { return codec_detail::TypeNameOf(typeid(R)); }
  // The address loses its static type here, so the TypeInfo passed with it must be the one for R
  // itself; Type() guarantees the pairing by looking it up from typeid(R).
  static json Write(const R& v) { return codec_detail::WriteRecord(&v, Type()); }
  static bool Read(const json& j, R& v, RefResolver& refs, std::string& e) {
    // Works directly on `v`, without the temporary that the array and optional codecs use, so
    // callers should not count on its old contents after a false result.
    return codec_detail::ReadRecord(j, &v, Type(), refs, e);
  }
  static void Remap(R& v, const RemapFn& f) { codec_detail::RemapRecord(&v, Type(), f); }
};

/// True when Codec<T> can remap references (the field can point into a template tree).
template <class T>
constexpr bool kCodecRemaps = requires(T& x, const RemapFn& f) { Codec<T>::Remap(x, f); };

}  // namespace eng
