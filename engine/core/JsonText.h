#pragma once
// Parsing JSON text from outside the program (request lines, content files) with limits: a
// nesting depth the rest of the engine can walk on the stack, and numbers that fit a double.
// Errors give the line and column and the field ("frames", "objects[0].children[2].fields.speed").
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class JsonText {
 public:
  /// Deep enough for any hand-made or generated file; shallow enough that recursive code
  /// walking a value (copy, dump, compare) never comes near the end of the stack.
  static constexpr size_t kMaxDepth = 1024;

  enum class Fault { None, Syntax, TooDeep, NumberTooLarge };
  struct Result {
    Fault fault = Fault::None;
    // "line 3, column 14: ..."; for a syntax fault nlohmann's own text
    // ("[json.exception.parse_error.101] parse error at line 1, column 2: ...").
    std::string message;
    std::string field;    // where in the value: "frames", "objects[0].name"; empty at the top
    std::string objectPath;  // for content files: "/Root/Child" of the object being read, or ""
    explicit operator bool() const { return fault == Fault::None; }
  };

  /// Parses `text` into `out`. `comments` allows // and /* */ comments (content files). On a
  /// fault `out` is left null.
  static Result Parse(std::string_view text, nlohmann::json& out, bool comments = false,
                      size_t maxDepth = kMaxDepth);
};

}  // namespace eng
