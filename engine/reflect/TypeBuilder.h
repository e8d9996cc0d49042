/*
 * Turns member pointers, getters and functions into type-erased entries of a TypeInfo, so code
 * that holds just the registration can read, write and call into a type. Registry::Component or
 * RecordType adds the TypeInfo and returns a TypeBuilder over it, whose chained calls append
 * entries at once, with no closing step. Field values pass through Codec as JSON, while method
 * arguments and results pass through Value by way of Thunk or StaticThunk. Objects travel as
 * Component or void pointers, and the type fixed in the lambda or thunk casts them back.
 */
#pragma once
// Registration helpers behind Registry::Component<T>() and Registry::RecordType<T>().
// Included by Registry.h; not meant to be included on its own.
#include <tuple>

namespace eng {

template <class E>
json Codec<E, std::enable_if_t<std::is_enum_v<E>>>::Write(E v) {
  const EnumInfo* info = codec_detail::EnumOf(typeid(E));
  // Without a registered table, or for a value the table does not name, the number is written
  // instead. With LightType registered, 2 is written as "Point".
  if (info)
    if (const std::string* n = info->NameOf(int(v))) return *n;
  return int(v);
}

template <class E>
bool Codec<E, std::enable_if_t<std::is_enum_v<E>>>::Read(const json& j, E& v, RefResolver&, std::string& e) {
  const EnumInfo* info = codec_detail::EnumOf(typeid(E));
  int x = 0;
  // Names are tried first, then whole numbers, which are cast as they stand so that a value
  // written as a number can be read back. Other input, such as an unknown name or a fraction,
  // leaves v unchanged and sets e.
  if (j.is_string() && info && info->ValueOf(j.get<std::string>(), x)) return v = E(x), true;
  if (j.is_number_integer()) return v = E(j.get<int>()), true;
  e = "expected one of the names of " + TypeName();
  return false;
}

namespace reflect_detail {

// Left undefined so that a signature the specialisations below do not match, such as a noexcept
// member function, stops the build.
template <class F>
struct MemFn;
// decay_t strips references and const so that Args holds plain values: a const std::string&
// parameter is stored as std::string, which Thunk can fill before the call.
template <class C, class R, class... A>
struct MemFn<R (C::*)(A...)> {
  using Class = C;
  using Ret = R;
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemFn<R (C::*)(A...) const> : MemFn<R (C::*)(A...)> {};

// Argument conversion from a message Value to a parameter.
bool ArgTo(const Value& v, bool& out);
bool ArgTo(const Value& v, int& out);
bool ArgTo(const Value& v, float& out);
bool ArgTo(const Value& v, std::string& out);
bool ArgTo(const Value& v, Vec3& out);
bool ArgTo(const Value& v, GameObject*& out);
bool ArgTo(const Value& v, Ref<GameObject>& out);
Component* ArgComponent(const Value& v, std::type_index type);
/// A readable C++ type name from typeid().name().
std::string Demangled(const char* mangled);

// P must already be decayed, or const std::string& would fall through to Component. A new kind
// needs a branch here, an ArgTo overload and, if methods return it, a branch in ToValue.
template <class P>
constexpr ArgKind KindOf() {
  if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_same_v<P, Vec3>) return ArgKind::Vec3;
  else if constexpr (std::is_same_v<P, GameObject*> || std::is_same_v<P, Ref<GameObject>>) return ArgKind::Object;
  else return ArgKind::Component;
}

// Undefined for other types, so a parameter KindOf does not know, such as double, ends up here and
// fails to compile.
template <class P>
struct ComponentArg;
template <class C>
struct ComponentArg<C*> {
  using Type = C;
  static C* From(Component* c) { return dynamic_cast<C*>(c); }
};
template <class C>
struct ComponentArg<Ref<C>> {
  using Type = C;
  static Ref<C> From(Component* c) { return Ref<C>(dynamic_cast<C*>(c)); }
};

template <class P>
bool ConvertArg(const Value& v, P& out) {
  if constexpr (std::is_same_v<P, std::string_view>) {
    // sizeof(P*) makes the condition depend on P, so the assert fires when a string_view parameter
    // is used and not when the template is merely parsed.
    static_assert(!sizeof(P*), "take std::string or const std::string& instead of string_view");
  } else if constexpr (KindOf<P>() != ArgKind::Component) {
    return ArgTo(v, out);
  } else {
    using CA = ComponentArg<P>;
    Component* c = ArgComponent(v, typeid(typename CA::Type));
    // A null component is accepted when the message carried no value at all; a value that yields
    // no component of the wanted type is a failed conversion.
    if (!c && !std::holds_alternative<std::monostate>(v)) return false;
    out = CA::From(c);
    return true;
  }
}

// Narrows double to float and wraps object and component pointers in a Ref. The GameObject tests
// must come before the general pointer branch, which casts to Component, and the last branch
// expects a Ref-like type with get().
template <class R>
Value ToValue(R&& r) {
  using D = std::decay_t<R>;
  if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                std::is_same_v<D, std::string> || std::is_same_v<D, Vec3>)
    return Value(std::forward<R>(r));
  else if constexpr (std::is_same_v<D, double>) return Value(float(r));
  else if constexpr (std::is_same_v<D, GameObject*>) return Value(Ref<GameObject>(r));
  else if constexpr (std::is_same_v<D, Ref<GameObject>>) return Value(r);
  else if constexpr (std::is_pointer_v<D>) return Value(Ref<Component>(static_cast<Component*>(r)));
  else return Value(Ref<Component>(static_cast<Component*>(r.get())));
}

// The cast to the method's class is unchecked, so self must really be of that class. It returns
// false when the argument cannot be converted, and then the method has not run. A void method
// leaves *result untouched, and a null result discards the returned value.
template <auto F>
bool Thunk(Component* self, const Value& arg, Value* result) {
  using MF = MemFn<decltype(F)>;
  auto* obj = static_cast<typename MF::Class*>(self);
  if constexpr (MF::arity == 0) {
    if constexpr (std::is_void_v<typename MF::Ret>) (obj->*F)();
    else if (result) *result = ToValue((obj->*F)());
    else (obj->*F)();
    return true;
  } else {
    static_assert(MF::arity == 1, "name-addressed methods take no argument or one");
    // Value-initialised, so numbers start at zero and pointers at null before ConvertArg fills
    // them.
    std::tuple_element_t<0, typename MF::Args> a{};
    if (!ConvertArg(arg, a)) return false;
    if constexpr (std::is_void_v<typename MF::Ret>) (obj->*F)(a);
    else if (result) *result = ToValue((obj->*F)(a));
    else (obj->*F)(a);
    return true;
  }
}

template <class F>
struct FreeFn;
template <class R, class... A>
struct FreeFn<R (*)(A...)> {
  using Ret = R;
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr size_t arity = sizeof...(A);
};

// Has the same signature as Thunk so that both fit MethodInfo::invoke; the component pointer is
// ignored and may be null.
template <auto F>
bool StaticThunk(Component*, const Value& arg, Value* result) {
  using FF = FreeFn<decltype(F)>;
  if constexpr (FF::arity == 0) {
    if constexpr (std::is_void_v<typename FF::Ret>) F();
    else if (result) *result = ToValue(F());
    else F();
    return true;
  } else {
    static_assert(FF::arity == 1, "name-addressed functions take no argument or one");
    std::tuple_element_t<0, typename FF::Args> a{};
    if (!ConvertArg(arg, a)) return false;
    if constexpr (std::is_void_v<typename FF::Ret>) F(a);
    else if (result) *result = ToValue(F(a));
    else F(a);
    return true;
  }
}

// For components the void pointer must hold the address of the Component part, which can differ
// from the address of T under multiple inheritance, so the cast goes through Component first. For
// other types it must hold a T pointer itself. The constness of the argument picks the overload.
template <class Self, class T>
T* Cast(Self* p) {
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(p));
  else return static_cast<T*>(p);
}
template <class Self, class T>
const T* Cast(const Self* p) {
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<const T*>(static_cast<const Component*>(p));
  else return static_cast<const T*>(p);
}

}  // namespace reflect_detail

// Holds a reference to the TypeInfo, which must outlive the builder.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Declares the registered base type whose fields and methods T inherits.
  template <class B>
  TypeBuilder& Base(SourceLocation where = SourceLocation::current()) {
    static_assert(std::is_base_of_v<B, T>);
    // Records the base's type id and name without looking it up, so this call does not itself need
    // B to be registered already.
    info_.baseType_ = typeid(B);
    info_.baseTypeName_ = reflect_detail::Demangled(typeid(B).name());
    info_.baseWhere_ = where;
    return *this;
  }

  /// A field reached through a member pointer; its Codec gives the JSON form.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member, SourceLocation where = SourceLocation::current()) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f = Named(std::move(name), &Codec<M>::TypeName, where);
    // The member pointer is captured by value. It may belong to a base C of T, since ->* accepts
    // it on a T pointer.
    f.get = [member](const void* self) { return Codec<M>::Write(reflect_detail::Cast<void, T>(self)->*member); };
    f.set = [member](void* self, const json& j, RefResolver& refs, std::string& e) {
      T* object = reflect_detail::Cast<void, T>(self);
      // A failed read returns before FieldsChanged, so cached state is not rebuilt for a rejected
      // value.
      if (!Codec<M>::Read(j, object->*member, refs, e)) return false;
      // Types that cache what their fields build (physics bodies) are told of each write.
      if constexpr (requires { object->FieldsChanged(); }) object->FieldsChanged();
      return true;
    };
    // remap stays empty for types whose Codec has nothing to remap, so callers must test it first.
    if constexpr (kCodecRemaps<M>)
      f.remap = [member](void* self, const RemapFn& fn) { Codec<M>::Remap(reflect_detail::Cast<void, T>(self)->*member, fn); };
    info_.ownFields_.push_back(std::move(f));
    return *this;
  }

  /// A field computed by a getter and a setter (engine components' derived values).
  template <class M>
  TypeBuilder& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set = {},
                        SourceLocation where = SourceLocation::current()) {
    FieldInfo f = Named(std::move(name), &Codec<M>::TypeName, where);
    f.get = [get](const void* self) { return Codec<M>::Write(get(*reflect_detail::Cast<void, T>(self))); };
    // Without a setter the field is marked read-only and f.set stays empty, so it must not be
    // called.
    f.readOnly = !set;
    if (set)
      f.set = [set](void* self, const json& j, RefResolver& refs, std::string& e) {
        // The value is read into a temporary, so the setter runs on a complete value or not at
        // all.
        M v{};
        if (!Codec<M>::Read(j, v, refs, e)) return false;
        T* object = reflect_detail::Cast<void, T>(self);
        set(*object, v);
        if constexpr (requires { object->FieldsChanged(); }) object->FieldsChanged();
        return true;
      };
    info_.ownFields_.push_back(std::move(f));
    return *this;
  }

  /// A static (process-wide) field of the type.
  template <class M>
  TypeBuilder& Static(std::string name, M* ptr, SourceLocation where = SourceLocation::current()) {
    FieldInfo f = Named(std::move(name), &Codec<M>::TypeName, where);
    f.isStatic = true;
    // The object pointer is ignored, and ptr is kept for as long as the registration lives, so it
    // must point to storage of static lifetime.
    f.get = [ptr](const void*) { return Codec<M>::Write(*ptr); };
    f.set = [ptr](void*, const json& j, RefResolver& refs, std::string& e) { return Codec<M>::Read(j, *ptr, refs, e); };
    info_.ownFields_.push_back(std::move(f));
    return *this;
  }

  /// A method callable by name: no argument or one (bool, int, float, text, Vec3, object, component).
  template <auto F>
  TypeBuilder& Method(std::string name, SourceLocation where = SourceLocation::current()) {
    using MF = reflect_detail::MemFn<decltype(F)>;
    static_assert(std::is_base_of_v<typename MF::Class, T>);
    MethodInfo m;
    m.where = where;
    m.name = std::move(name);
    // Interned from m.name, because the name parameter has just been moved from.
    m.id = Intern(m.name);
    m.returnsValue = !std::is_void_v<typename MF::Ret>;
    if constexpr (MF::arity == 1) {
      using P = std::tuple_element_t<0, typename MF::Args>;
      // The kind, and for components the wanted class, are stored as data so that a caller can see
      // what the method takes without invoking it.
      m.arg = reflect_detail::KindOf<P>();
      if constexpr (reflect_detail::KindOf<P>() == ArgKind::Component)
        m.argComponent = typeid(typename reflect_detail::ComponentArg<P>::Type);
    }
    // F is a template argument, so each method gets a thunk of its own and a plain function
    // pointer is enough, with no captured state.
    m.invoke = &reflect_detail::Thunk<F>;
    info_.ownMethods_.push_back(std::move(m));
    return *this;
  }

  /// A static function of the type, callable by name (automation `call`); messages skip it.
  template <auto F>
  TypeBuilder& StaticMethod(std::string name, SourceLocation where = SourceLocation::current()) {
    using FF = reflect_detail::FreeFn<decltype(F)>;
    MethodInfo m;
    m.where = where;
    m.name = std::move(name);
    m.id = Intern(m.name);
    // Marks the entry as needing no object; StaticThunk ignores the one it is given.
    m.isStatic = true;
    m.returnsValue = !std::is_void_v<typename FF::Ret>;
    if constexpr (FF::arity == 1) {
      using P = std::tuple_element_t<0, typename FF::Args>;
      m.arg = reflect_detail::KindOf<P>();
      if constexpr (reflect_detail::KindOf<P>() == ArgKind::Component)
        m.argComponent = typeid(typename reflect_detail::ComponentArg<P>::Type);
    }
    m.invoke = &reflect_detail::StaticThunk<F>;
    info_.ownMethods_.push_back(std::move(m));
    return *this;
  }

 private:
  FieldInfo Named(std::string name, std::string (*typeName)(), SourceLocation where) {
    FieldInfo f;
    f.where = where;
    // The id must be taken before the name is moved on the next line.
    f.id = Intern(name);
    f.name = std::move(name);
    // Stores the function and not its text, so the type name is worked out when it is asked for.
    f.typeName = typeName;
    return f;
  }
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::Component(std::string name, SourceLocation where) {
  static_assert(std::is_base_of_v<eng::Component, T>);
  TypeInfo& info = Add(std::move(name), typeid(T), TypeInfo::Kind::Component, where);
  // `&T::Update` names Component's own function unless T or a base between overrides it.
  using Hook = void (eng::Component::*)();
  // When T inherits the function, the type of &T::Update is still a pointer to a member of
  // Component, so the bit stays 0. Camera declares none of the three and gets 0, while
  // LightningFlash overrides Update and gets kUpdate. An override must keep the name unoverloaded,
  // or &T::Update becomes ambiguous.
  info.frameCallbacks = uint8_t((std::is_same_v<decltype(&T::Update), Hook> ? 0 : TypeInfo::kUpdate) |
                                (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : TypeInfo::kLateUpdate) |
                                (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : TypeInfo::kFixedUpdate));
  // An abstract type, or one without a default constructor, is still registered, but create and
  // clone stay empty. A type that can be created but not copied lacks just clone.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<eng::Component>(new T()); };
    if constexpr (std::is_copy_constructible_v<T>)
      info.clone = [](const eng::Component& c) { return std::unique_ptr<eng::Component>(new T(static_cast<const T&>(c))); };
  }
  return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> Registry::RecordType(std::string name, SourceLocation where) {
  static_assert(std::is_base_of_v<eng::Record, T>);
  TypeInfo& info = Add(std::move(name), typeid(T), TypeInfo::Kind::Record, where);
  // A unique_ptr to void cannot destroy its object by itself, so the deleter casts back to T. The
  // stored address is that of T, as Cast expects for types that are not components.
  info.createRecord = [] { return std::unique_ptr<void, void (*)(void*)>(new T(), [](void* p) { delete static_cast<T*>(p); }); };
  return TypeBuilder<T>(info);
}

template <class E>
void Registry::Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
  auto info = std::make_unique<EnumInfo>();
  info->name = std::move(name);
  // Values are kept as int, so an enumerator must fit in one.
  for (auto& [n, v] : values) info->values.emplace_back(n, int(v));
  // Registering the same E again replaces its table.
  enums_[typeid(E)] = std::move(info);
}

}  // namespace eng
