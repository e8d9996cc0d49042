#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <vector>

namespace eng {

namespace {
using json = nlohmann::json;

// Builds the value like nlohmann's own DOM parser, but keeps where it is, so a fault can name
// the field, and refuses nesting deeper than the limit before it is built.
class Builder {
 public:
  Builder(json& root, size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const std::string&) { return Put(v); }
  bool string(std::string& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(std::string& k) {
    frames_.back().key = k;
    frames_.back().keySeen = true;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
    failed_ = true;
    failedAt_ = position;
    failedToken_ = token;
    failedId_ = ex.id;
    failedWhat_ = ex.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool failed() const { return failed_; }
  int failedId() const { return failedId_; }
  const std::string& failedWhat() const { return failedWhat_; }
  const std::string& failedToken() const { return failedToken_; }
  size_t failedAt() const { return failedAt_; }

  // "a.b[2].c" of the value being read (the key or element the parser stands at).
  std::string Field() const {
    std::string out;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      const bool last = i + 1 == frames_.size();
      if (f.value->is_object()) {
        if (!f.keySeen) break;
        if (!out.empty()) out += '.';
        out += f.key;
      } else {
        // The element in progress: a finished container child is the last one, a scalar the next.
        out += fmt::format("[{}]", f.value->size() - (last ? 0 : 1));
      }
    }
    return out;
  }

  // "/Name/Name" of scene objects on the way: elements of "objects" and "children" arrays,
  // by their "name" when it was read already, else by position ("#3").
  std::string ObjectPath(size_t maxSegments) const {
    std::string out;
    size_t segments = 0;
    for (size_t i = 1; i < frames_.size(); ++i) {
      const Frame& parent = frames_[i - 1];
      const Frame& f = frames_[i];
      if (i < 2 || !parent.value->is_array() || !f.value->is_object()) continue;
      const Frame& holder = frames_[i - 2];
      if (!holder.value->is_object() || (holder.key != "objects" && holder.key != "children")) continue;
      if (++segments > maxSegments) return out + "/...";
      const auto name = f.value->find("name");
      if (name != f.value->end() && name->is_string()) out += "/" + name->get<std::string>();
      else out += fmt::format("/#{}", parent.value->size() - 1);
    }
    return out;
  }

 private:
  struct Frame {
    json* value;
    std::string key;
    bool keySeen = false;
  };

  json* Slot() {
    if (frames_.empty()) return &root_;
    Frame& f = frames_.back();
    if (f.value->is_array()) {
      f.value->push_back(nullptr);
      return &f.value->back();
    }
    return &(*f.value)[f.key];
  }
  template <typename V>
  bool Put(V&& v) {
    *Slot() = std::forward<V>(v);
    return true;
  }
  bool Open(json&& container) {
    if (frames_.size() >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    json* slot = Slot();
    *slot = std::move(container);
    frames_.push_back({slot, {}, false});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  json& root_;
  size_t maxDepth_;
  std::vector<Frame> frames_;
  bool tooDeep_ = false;
  bool failed_ = false;
  int failedId_ = 0;
  size_t failedAt_ = 0;
  std::string failedWhat_;
  std::string failedToken_;
};

// Line and column (from 1) of byte `offset`, as nlohmann's own messages count them.
std::pair<size_t, size_t> Position(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// Offset of the bracket that opens level `maxDepth + 1`, skipping strings and comments.
size_t TooDeepAt(std::string_view text, size_t maxDepth, bool comments) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}
}  // namespace

JsonText::Result JsonText::Parse(std::string_view text, nlohmann::json& out, bool comments, size_t maxDepth) {
  out = nullptr;
  json value;
  Builder builder(value, maxDepth);
  Result r;
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, comments);
  if (ok) {
    out = std::move(value);
    return r;
  }
  if (builder.tooDeep()) {
    r.objectPath = builder.ObjectPath(4);
    // No field: its path would be a thousand levels long.
    r.fault = Fault::TooDeep;
    const auto [line, column] = Position(text, TooDeepAt(text, maxDepth, comments));
    r.message = fmt::format("line {}, column {}: values nest deeper than {} levels", line, column, maxDepth);
    return r;
  }
  r.field = builder.Field();
  r.objectPath = builder.ObjectPath(size_t(-1));
  const std::string& what = builder.failedWhat();
  if (builder.failedId() == 406) {
    r.fault = Fault::NumberTooLarge;
    // The parser stands just past the number.
    const size_t end = builder.failedAt();
    const size_t start = end >= builder.failedToken().size() ? end - builder.failedToken().size() : 0;
    const auto [line, column] = Position(text, start);
    r.message = fmt::format("line {}, column {}: number {} is too large for a number field{}", line, column,
                            builder.failedToken(), r.field.empty() ? std::string() : " (" + r.field + ")");
    return r;
  }
  r.fault = Fault::Syntax;
  r.message = what;
  return r;
}

}  // namespace eng
