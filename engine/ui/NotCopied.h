#pragma once
// A member that a copy of its owner starts afresh with: runtime caches and registration flags of
// UI components, which must not carry over to an Instantiate copy.
namespace eng {

template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace eng
