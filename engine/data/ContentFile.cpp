/*
 * Loads JSON files with an error text ready for display, and checks the names and paths content
 * files may use. ReadJson goes through existence, reading and parsing in turn and stops at the
 * first failure. IsPrefabPath applies IsPlainName to each part of a path, so both follow one
 * character rule.
 */
#include "engine/data/ContentFile.h"

#include <fstream>

#include "engine/core/JsonText.h"

namespace eng {

ContentFile::Status ContentFile::ReadJson(const std::filesystem::path& file, const std::string& display,
                                          nlohmann::json& out, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    error = display + ": file not found";
    return Status::Missing;
  }
  // Binary mode keeps the characters read equal to file_size; with newline translation the read
  // below could come up short and fail.
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(status) || !in.is_open()) {
    error = display + ": cannot be read";
    return Status::Broken;
  }
  std::string text(std::filesystem::file_size(file, ec), '\0');
  if (ec || !in.read(text.data(), std::streamsize(text.size()))) {
    error = display + ": cannot be read";
    return Status::Broken;
  }
  const JsonText::Result r = JsonText::Parse(text, out, /*comments=*/true);
  if (!r) {
    std::string what = r.message;
    if (r.fault == JsonText::Fault::Syntax) {
      // "[json.exception.parse_error.101] parse error at line 4, column 8: ..." from "line" on
      const size_t at = what.find("line ");
      if (at != std::string::npos) what = what.substr(at);
    }
    // Syntax messages already give line and column, so the object path is added only for other
    // faults that have one.
    error = display + ": " + (r.objectPath.empty() || r.fault == JsonText::Fault::Syntax ? std::string() : r.objectPath + ": ") + what;
    return Status::Broken;
  }
  return Status::Ok;
}

bool ContentFile::IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == ' ' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool ContentFile::IsPrefabPath(std::string_view path) {
  constexpr std::string_view kFolder = "prefabs/";
  constexpr std::string_view kExt = ".json";
  if (!path.starts_with(kFolder) || !path.ends_with(kExt) || path.size() <= kFolder.size() + kExt.size())
    return false;
  std::string_view rest = path.substr(kFolder.size());
  while (!rest.empty()) {
    // Takes one component per turn: "a/b.json" checks "a", then "b.json". In "../b.json" the first
    // piece starts with a dot, and "a//b.json" yields an empty piece; both are refused.
    const size_t slash = rest.find('/');
    if (!IsPlainName(rest.substr(0, slash))) return false;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return false;
  }
  return true;
}

std::string ContentFile::DisplayRoot(const std::filesystem::path& contentDir) {
  std::filesystem::path p = contentDir.lexically_normal();
  // "game/content/" has an empty last component, so its parent "game/content" supplies the name.
  if (!p.has_filename()) p = p.parent_path();
  std::string name = p.filename().string();
  return name.empty() ? "content" : name;
}

}  // namespace eng
