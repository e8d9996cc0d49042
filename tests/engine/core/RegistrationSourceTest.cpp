// Registrations are written name-once (TRUCK_FIELDS and friends): a registration that repeats a
// member's own name as a string is a second spelling that can drift from the first. This scans
// the source tree for those and names each by file and line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Cursor {
  std::string_view s;
  size_t i = 0;
  void Space() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool Take(char c) {
    Space();
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  std::string_view Ident() {
    Space();
    const size_t b = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    return s.substr(b, i - b);
  }
  // `"name"`, the literal's text, or empty when the next token is not a plain identifier literal.
  std::string_view Literal() {
    if (!Take('"')) return {};
    const std::string_view name = Ident();
    return i < s.size() && s[i] == '"' ? (++i, name) : std::string_view{};
  }
  // `&A::B::member`: the member's name, or empty.
  std::string_view MemberPointer() {
    if (!Take('&')) return {};
    std::string_view last = Ident();
    while (true) {
      Space();
      if (s.substr(i, 2) != "::") break;
      i += 2;
      last = Ident();
    }
    return last;
  }
};

// `.Field("x", &C::x)`, `.Static("x", &C::x)`, `.Method<&C::x>("x")`, `.StaticMethod<&C::x>("x")`
// in `text`, each as "line N: x"; line comments are skipped.
std::vector<std::string> RepeatedNames(std::string_view text) {
  std::vector<std::string> found;
  int line = 1;
  bool inComment = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\n') ++line, inComment = false;
    if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') inComment = true;
    if (c != '.' || inComment) continue;
    Cursor k{text, at + 1};
    const std::string_view kind = k.Ident();
    std::string_view name, member;
    if (kind == "Field" || kind == "Static") {
      if (!k.Take('(')) continue;
      name = k.Literal();
      if (name.empty() || !k.Take(',')) continue;
      member = k.MemberPointer();
      if (!k.Take(')')) continue;
    } else if (kind == "Method" || kind == "StaticMethod") {
      if (!k.Take('<')) continue;
      member = k.MemberPointer();
      if (member.empty() || !k.Take('>') || !k.Take('(')) continue;
      name = k.Literal();
      if (!k.Take(')')) continue;
    } else {
      continue;
    }
    if (!name.empty() && name == member) found.push_back("line " + std::to_string(line) + ": " + std::string(name));
  }
  return found;
}

TEST(RegistrationSource, FindsEveryFormThatRepeatsTheMemberName) {
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {".Field(\"speed\", &Truck::speed)", {"line 1: speed"}},
      {"r.Component<T>(\"T\")\n    .Field(\n  \"speed\",\n  & eng::Truck :: speed )", {"line 2: speed"}},
      {".Static(\"count\", &Truck::count)", {"line 1: count"}},
      {".Method<&Truck::Honk>(\"Honk\")", {"line 1: Honk"}},
      {".StaticMethod< &game::Truck::Make >( \"Make\" )", {"line 1: Make"}},
      {".Field(\"a\", &T::a).Field(\"b\", &T::c)\n.Method<&T::d>(\"d\")", {"line 1: a", "line 2: d"}},
      // Registered under another name, name-once macros, the macros' own definitions, plain lookups.
      {".Field(\"speed\", &Truck::topSpeed)", {}},
      {".Method<&RatingSystem::TestValue>(\"Test\")", {}},
      {".Method<static_cast<void (T::*)(int)>(&T::Play)>(\"Play\")", {}},
      {"TRUCK_FIELDS(speed, count) TRUCK_METHODS(Honk)", {}},
      {"#define F(m) .Field(#m, &Self::m)", {}},
      {"type.Field(\"speed\")", {}},
      {"// .Field(\"speed\", &Truck::speed) was the old form", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RepeatedNames(c.text), c.found) << c.text;
}

TEST(RegistrationSource, NoRegistrationInTheTreeRepeatsAMemberName) {
  const fs::path root = TRUCK_SOURCE_DIR;
  std::vector<std::string> found;
  int scanned = 0;
  for (const char* dir : {"engine", "game", "tests", "bench", "tools"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const fs::path& p = entry.path();
      if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      std::ifstream in(p, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      ++scanned;
      for (const std::string& hit : RepeatedNames(text.str()))
        found.push_back(fs::relative(p, root).generic_string() + ":" + hit.substr(hit.find(' ') + 1));
    }
  }
  EXPECT_GT(scanned, 100) << "the source tree was not found at " << root;
  std::string list;
  for (const std::string& f : found) list += "\n  " + f + " (write it with TRUCK_FIELDS / TRUCK_METHODS / ...)";
  EXPECT_TRUE(found.empty()) << "registrations repeat a member's name as a string:" << list;
}

}  // namespace
