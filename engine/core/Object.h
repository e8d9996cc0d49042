#pragma once
// Engine-owned objects and the handles game code holds to them.
//
// Every GameObject and Component registers in one slot table. A handle is an index plus the
// slot's generation; destroying an object bumps the generation, so an old handle tests false
// instead of dangling. Ids (generation << 32 | index) are never reused within a process.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

struct Handle {
  uint32_t index = 0;  // slot 0 is never used, so a zero handle means "none"
  uint32_t generation = 0;
  uint64_t id() const { return (uint64_t(generation) << 32) | index; }
  static Handle FromId(uint64_t id) { return {uint32_t(id & 0xffffffffu), uint32_t(id >> 32)}; }
  bool operator==(const Handle&) const = default;
};

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object with a handle of its own
  Object& operator=(const Object&);  // keeps this object's handle
  virtual ~Object();

  Handle handle() const { return handle_; }
  uint64_t id() const { return handle_.id(); }

  /// The live object with this handle, or nullptr.
  static Object* Resolve(Handle h);

 protected:
  friend class Engine;
  /// Makes every handle to this object test false now, before its memory goes (the engine frees
  /// destroyed objects at a safe point, so a callback that destroyed its own object can return).
  void ReleaseHandle();

 private:
  Handle handle_;
  bool released_ = false;
};

/// Thrown when a handle to a destroyed object is dereferenced: a checked error, never a dangling read.
struct DeadReference : std::logic_error {
  using std::logic_error::logic_error;
};

/// A handle to an engine object of type T. Tests false once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? p->handle() : Handle{}) {}
  Ref(T& p) : handle_(p.handle()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  /// The object while it lives, else nullptr.
  T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw DeadReference("reference to a destroyed or missing object");
    return *p;
  }
  Handle handle() const { return handle_; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { handle_ = {}; }

  /// Checked downcast: empty when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  Handle handle_;
};

}  // namespace eng
