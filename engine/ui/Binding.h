#pragma once
// Calls from UI elements into components, kept as scene data. A binding names a target object, a
// component type on it and a method of that type, with at most one argument:
//
//   {"target": "/GamePlayController", "component": "TruckGamePlay", "method": "PausedClick"}
//   {"target": "/Menu", "component": "LevelMenu", "method": "startLevel", "int": 3}
//
// with "int", "float", "string", "bool" or "object" (a path) as the argument. Reading checks the
// component type, the method and the argument against the type registry, so a scene with a wrong
// binding does not load. Calls go through the registry (MethodInfo::invoke), never by hand.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/reflect/Registry.h"

namespace eng {

struct Binding {
  Ref<GameObject> target;
  std::string component;  // a registered component type
  std::string method;     // a method of that type, registered by name
  Value argument;         // empty, bool, int, float, text or object

  /// Calls the method on the target's component. `eventValue` (a toggle's bool, a slider's float)
  /// is passed when the binding has no argument of its own and the method takes one. False, with an
  /// error line naming the binding, when the target, component or method is missing.
  bool Invoke(const Value& eventValue = {}) const;
};

namespace binding_detail {
/// `eventKind` is the kind of value the owning event hands over (None for a click).
bool Read(const json& j, Binding& b, RefResolver& refs, std::string& error, ArgKind eventKind);
json Write(const Binding& b);
void Remap(Binding& b, const RemapFn& remap);
bool ReadList(const json& j, std::vector<Binding>& out, RefResolver& refs, std::string& error, ArgKind eventKind);
json WriteList(const std::vector<Binding>& list);
}  // namespace binding_detail

template <>
struct Codec<Binding> {
  static std::string TypeName() { return "binding"; }
  static json Write(const Binding& b) { return binding_detail::Write(b); }
  static bool Read(const json& j, Binding& b, RefResolver& refs, std::string& e) {
    return binding_detail::Read(j, b, refs, e, ArgKind::None);
  }
  static void Remap(Binding& b, const RemapFn& f) { binding_detail::Remap(b, f); }
};

/// What an element fires with no value (a button's click): its bindings in order, then the
/// listeners game code added. Listeners are not scene data and are not copied with the element.
class UiEvent {
 public:
  std::vector<Binding> bindings;

  UiEvent() = default;
  UiEvent(const UiEvent& other) : bindings(other.bindings) {}
  UiEvent& operator=(const UiEvent& other) {
    bindings = other.bindings;
    return *this;
  }
  UiEvent(UiEvent&&) noexcept = default;
  UiEvent& operator=(UiEvent&&) noexcept = default;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    // Copies first: a call may change (or destroy) this event.
    const std::vector<Binding> calls = bindings;
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const Binding& b : calls) b.Invoke();
    for (auto& f : listeners) f();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

template <class T>
constexpr ArgKind EventArgKind() {
  if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<T, int>) return ArgKind::Int;
  else return ArgKind::String;
}

/// What an element fires with its new value (a toggle's bool, a slider's float). A binding without
/// an argument of its own passes that value to a method taking one.
template <class T>
class ValueEvent {
 public:
  std::vector<Binding> bindings;

  ValueEvent() = default;
  ValueEvent(const ValueEvent& other) : bindings(other.bindings) {}
  ValueEvent& operator=(const ValueEvent& other) {
    bindings = other.bindings;
    return *this;
  }
  ValueEvent(ValueEvent&&) noexcept = default;
  ValueEvent& operator=(ValueEvent&&) noexcept = default;

  void AddListener(std::function<void(T)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke(T value) const {
    const std::vector<Binding> calls = bindings;
    const std::vector<std::function<void(T)>> listeners = listeners_;
    const Value v(value);
    for (const Binding& b : calls) b.Invoke(v);
    for (auto& f : listeners) f(value);
  }

 private:
  std::vector<std::function<void(T)>> listeners_;
};

template <>
struct Codec<UiEvent> {
  static std::string TypeName() { return "array of binding"; }
  static json Write(const UiEvent& e) { return binding_detail::WriteList(e.bindings); }
  static bool Read(const json& j, UiEvent& e, RefResolver& refs, std::string& err) {
    return binding_detail::ReadList(j, e.bindings, refs, err, ArgKind::None);
  }
  static void Remap(UiEvent& e, const RemapFn& f) {
    for (Binding& b : e.bindings) binding_detail::Remap(b, f);
  }
};

template <class T>
struct Codec<ValueEvent<T>> {
  static std::string TypeName() { return "array of binding"; }
  static json Write(const ValueEvent<T>& e) { return binding_detail::WriteList(e.bindings); }
  static bool Read(const json& j, ValueEvent<T>& e, RefResolver& refs, std::string& err) {
    return binding_detail::ReadList(j, e.bindings, refs, err, EventArgKind<T>());
  }
  static void Remap(ValueEvent<T>& e, const RemapFn& f) {
    for (Binding& b : e.bindings) binding_detail::Remap(b, f);
  }
};

}  // namespace eng
