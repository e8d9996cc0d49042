#pragma once
// How numbers appear in the game's log lines: an integer in decimal, a float in the shortest text
// that reads back as the same single-precision value (100, 62.5, 0.1), a bool as True or False.
#include <charconv>
#include <string>

namespace logfmt {

inline std::string Float(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  if (s == "inf") return "Infinity";
  if (s == "-inf") return "-Infinity";
  if (s == "nan" || s == "-nan") return "NaN";
  return s;
}

inline std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace logfmt
