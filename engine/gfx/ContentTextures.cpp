/*
 * Turns a texture name into a texture id by asking the renderer's cache first, then the record of
 * earlier disk lookups, and only then the disk. Each disk lookup is recorded, failures as 0, so a
 * bad name costs one search and one warning. Changing the folder forgets the failures but keeps
 * the names that loaded.
 */
#include "engine/gfx/ContentTextures.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {

void ContentTextures::SetContentDir(const std::filesystem::path& contentDir) {
  std::filesystem::path dir = contentDir / "textures";
  if (dir == dir_) return;
  dir_ = std::move(dir);
  // Names that were missing may exist in the new folder.
  std::erase_if(files_, [](const auto& entry) { return entry.second == 0; });
}

// The loop runs one past the end so the last part is checked like the others; "a//b" and "a/" both
// fail on an empty part.
bool ContentTextures::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/') return false;
  size_t partStart = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part == "." || part == "..") return false;
      partStart = i + 1;
      continue;
    }
    // Unsigned, so UTF-8 bytes above 0x7f pass instead of comparing as negative control
    // characters.
    const auto ch = static_cast<unsigned char>(name[i]);
    if (ch < 0x20 || ch == 0x7f || ch == '\\' || ch == ':') return false;
  }
  return true;
}

gl::TextureId ContentTextures::Resolve(std::string_view name) {
  if (name.empty()) return 0;
  if (const gl::TextureId id = cache_.Find(name)) return id;
  if (const auto it = files_.find(name); it != files_.end()) return it->second;

  gl::TextureId id = 0;
  if (!IsSafeName(name)) {
    Log::Warning("texture \"" + std::string(name) + "\" is not a texture name (a relative name inside content/textures is expected)");
  } else {
    const std::filesystem::path base = dir_ / std::string(name);
    bool found = false;
    std::error_code ec;
    // The first existing file wins, even if it then fails to load.
    for (const char* ext : {"", ".png", ".jpg"}) {
      std::filesystem::path file = base;
      file += ext;
      if (!dir_.empty() && std::filesystem::is_regular_file(file, ec)) {
        found = true;
        id = cache_.LoadFile(name, file);  // logs why when the file is not an image
        break;
      }
    }
    if (!found) {
      Log::Warning("texture \"" + std::string(name) + "\" not found (no built-in texture and no file in " +
                   dir_.string() + ")");
    }
  }
  files_.emplace(std::string(name), id);
  return id;
}

}  // namespace eng
