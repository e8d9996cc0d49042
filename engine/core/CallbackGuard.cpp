/*
 * Turns an exception that escaped game code into one error line in the log. The NameId overload
 * only looks up the text and passes on to the string_view one.
 */
#include "engine/core/CallbackGuard.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// An exception_ptr gives no access to its message, so it is thrown again and caught by type. A
// null pointer, or a thrown value not derived from std::exception, ends in the fallback text.
std::string WhatOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an unknown exception";
}
}  // namespace

void ReportCallbackError(const Component& c, std::string_view callback, std::exception_ptr error) noexcept {
  try {
    Log::Error(std::string(callback) + " of " + c.TypeName() + " on " + c.gameObject().Path() + ": " + WhatOf(error));
  } catch (...) {
    // Only running out of memory gets here; the frame must still go on.
  }
}

void ReportCallbackError(const Component& c, NameId callback, std::exception_ptr error) noexcept {
  ReportCallbackError(c, std::string_view(NameOf(callback)), std::move(error));
}

void ReportCallbackError(std::string_view where, std::exception_ptr error) noexcept {
  try {
    Log::Error(std::string(where) + ": " + WhatOf(error));
  } catch (...) {
  }
}

}  // namespace eng
