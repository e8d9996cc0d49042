#pragma once
// The one rule for every place the engine calls game code (lifecycle callbacks, messages,
// scheduled calls, routines, contacts, pointer handlers, UI bindings): a callback that throws
// writes one error line naming the component's type, its object and the callback, and play goes
// on. One broken component never stops the game.
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/Names.h"

namespace eng {

class Component;

/// The error line for a callback of `c` that ended with `error`:
/// "<callback> of <Type> on <object path>: <what>".
[[gnu::cold, gnu::noinline]] void ReportCallbackError(const Component& c, std::string_view callback,
                                                      std::exception_ptr error) noexcept;
[[gnu::cold, gnu::noinline]] void ReportCallbackError(const Component& c, NameId callback,
                                                      std::exception_ptr error) noexcept;
/// For work that belongs to no component (the main-thread queue): "<where>: <what>".
[[gnu::cold, gnu::noinline]] void ReportCallbackError(std::string_view where, std::exception_ptr error) noexcept;

/// Runs `call`, a callback of `c` named by `callback` (a text or an interned method name, only
/// turned into text when it throws). False when it threw; the throw is reported, never passed on.
/// The try block costs nothing while nothing throws; the report is out of line.
template <class Name, class F>
inline bool Guarded(const Component& c, const Name& callback, F&& call) noexcept {
  try {
    std::forward<F>(call)();
    return true;
  } catch (...) {
    ReportCallbackError(c, callback, std::current_exception());
    return false;
  }
}

}  // namespace eng
