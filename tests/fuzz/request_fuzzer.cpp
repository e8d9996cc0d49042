// A request line as the server reads it: any bytes. Parsing must never crash, a fault must come
// with a message, and what parses must dump and parse back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool comments : {false, true}) {
    nlohmann::json value;
    const eng::JsonText::Result r = eng::JsonText::Parse(text, value, comments);
    if (!r) {
      if (r.message.empty() || !value.is_null()) std::abort();
      continue;
    }
    const std::string dumped = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    nlohmann::json again;
    if (!eng::JsonText::Parse(dumped, again)) std::abort();
    // Invalid UTF-8 is replaced in the dump, so only valid text must come back the same.
    if (dumped == value.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore) && again != value) std::abort();
  }
  return 0;
}
