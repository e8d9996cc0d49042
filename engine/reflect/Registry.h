#pragma once
// The type registry: every component type registers its fields and methods by name, once, in a
// static `reflect(Registry&)` next to the class (see TRUCK_REFLECT). Scene loading, messages,
// scheduled calls, UI bindings and automation all go through it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Names.h"
#include "engine/core/Value.h"

namespace eng {

/// Where a registration was written, for the registry's errors. SourceLocation would do,
/// but clang 14 (the fuzz build) cannot build it with this standard library; the builtins it
/// rests on work in both compilers, evaluated where the registering call is written.
struct SourceLocation {
  const char* file = "";
  unsigned lineNumber = 0;
  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return SourceLocation{file, line};
  }
  constexpr const char* file_name() const { return file; }
  constexpr unsigned line() const { return lineNumber; }
};

using json = nlohmann::json;
class Component;
class GameObject;
class TypeInfo;
struct FieldInfo;

/// Resolves references while field values are read from JSON (scene files, automation `set`).
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// The object a reference names ({"ref": path}, {"id": N}, a plain path string), or nullptr with `error` set.
  virtual GameObject* ResolveObject(const json& ref, std::string& error) = 0;
};

/// Maps objects of a template tree to their copies, for Instantiate.
using RemapFn = std::function<GameObject*(GameObject*)>;

/// Per-type conversion between a field's C++ value and JSON. Specialise for new field types.
template <class T, class Enable = void>
struct Codec;

/// Marker base for plain serialisable records (a struct of fields, no behaviour).
struct Record {};

struct FieldInfo {
  std::string name;
  NameId id = 0;
  /// The value type for error lines ("int", "float", "Timer", "array of object", ...).
  std::string (*typeName)() = nullptr;
  bool isStatic = false;
  bool readOnly = false;
  // `self` is a Component* for component types and the record itself for records.
  std::function<json(const void* self)> get;
  std::function<bool(void* self, const json& value, RefResolver& refs, std::string& error)> set;
  std::function<void(void* self, const RemapFn& remap)> remap;  // null when the field holds no reference
  SourceLocation where;  // the registration, for the registry's errors
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Component, Vec3 };
const char* ArgKindName(ArgKind k);

struct MethodInfo {
  std::string name;
  NameId id = 0;
  ArgKind arg = ArgKind::None;
  std::type_index argComponent = typeid(void);  // for ArgKind::Component: the parameter's type
  bool returnsValue = false;
  bool isStatic = false;  // a static function of the type: called by name, never by a message
  /// Calls the method; false when the argument cannot be converted to the parameter's type.
  /// `result` may be null when the caller does not want the return value.
  bool (*invoke)(Component* self, const Value& arg, Value* result) = nullptr;
  SourceLocation where;  // the registration, for the registry's errors
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* NameOf(int v) const;
  bool ValueOf(std::string_view name, int& out) const;
};

class TypeInfo {
 public:
  enum class Kind { Component, Record };
  std::string name;
  NameId id = 0;
  Kind kind = Kind::Component;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;                     // null: abstract
  std::function<std::unique_ptr<Component>(const Component&)> clone;     // copy of every field
  std::function<std::unique_ptr<void, void (*)(void*)>()> createRecord;   // records only
  /// Which per-frame callbacks the type overrides (kUpdate | kLateUpdate | kFixedUpdate), so the
  /// frame calls only those; unregistered types are called for all three.
  enum : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllFrameCallbacks = 7 };
  uint8_t frameCallbacks = kAllFrameCallbacks;

  /// Own and inherited fields, base fields first, each in declaration order.
  const std::vector<const FieldInfo*>& fields() const { return allFields_; }
  const FieldInfo* Field(std::string_view name) const;
  /// A method by interned name, own or inherited; nullptr when the type has none.
  const MethodInfo* Method(NameId id) const {
    return id < methodById_.size() ? methodById_[id] : nullptr;
  }
  const MethodInfo* Method(std::string_view name) const;
  const std::vector<const MethodInfo*>& methods() const { return allMethods_; }
  bool IsA(const TypeInfo& other) const;

 private:
  friend class Registry;
  template <class T>
  friend class TypeBuilder;
  std::vector<FieldInfo> ownFields_;
  std::vector<MethodInfo> ownMethods_;
  std::type_index baseType_ = typeid(void);
  std::string baseTypeName_;  // the C++ name, for the error when the base is not registered
  SourceLocation where_, baseWhere_;
  std::vector<const FieldInfo*> allFields_;
  std::vector<const MethodInfo*> allMethods_;
  std::vector<const MethodInfo*> methodById_;
};

template <class T>
class TypeBuilder;

class Registry {
 public:
  /// The registry, with every TRUCK_REFLECT type registered. Check errors() before using it.
  static Registry& Get();
  /// A registry of its own, empty: for checking registrations apart from the game's types.
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  template <class T>
  TypeBuilder<T> Component(std::string name, SourceLocation where = SourceLocation::current());
  template <class T>
  TypeBuilder<T> RecordType(std::string name, SourceLocation where = SourceLocation::current());
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, E>> values);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  const EnumInfo* FindEnum(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

  /// Adds a registration function run when the registry is first used (TRUCK_REFLECT).
  static bool Defer(void (*fn)(Registry&));

  /// Resolves bases and inherited members of the types registered so far (Get() calls it once;
  /// call it again after later registrations). False when a registration since the last call
  /// is wrong: a type name or a C++ type registered twice, a Base<> that is not registered, a
  /// field or method registered twice on one type. Each such error names both places and is
  /// kept in errors(); the first registration of a name stays, an unresolved base stays null.
  [[nodiscard]] bool Finish();
  /// Every registration error so far, one line each ("file:line ... and file:line").
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  TypeInfo& Add(std::string name, std::type_index type, TypeInfo::Kind kind, SourceLocation where);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<TypeInfo>> refused_;  // duplicates' builders write here, unused
  size_t checked_ = 0;                              // types_ before this index were checked by Finish()
  std::vector<std::string> errors_;
  size_t reported_ = 0;  // errors_ before this index were returned by an earlier Finish()
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

/// Registers T's reflect(Registry&) to run when the registry is first used.
#define TRUCK_REFLECT(T) \
  static const bool truck_reflect_##T = ::eng::Registry::Defer([](::eng::Registry& r) { T::reflect(r); })
#define TRUCK_REFLECT_FN(tag, fn) static const bool truck_reflect_##tag = ::eng::Registry::Defer(fn)

}  // namespace eng

#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/Members.h"
