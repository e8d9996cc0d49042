#pragma once
// Texture names as the scenes use them (a material's main texture, a sprite): the renderer's own
// textures ("road", "grass", "white", ...) or an image under content/textures/, read on first use.
#include <filesystem>
#include <string_view>

#include "engine/render/gl/NameMap.h"
#include "engine/render/gl/TextureCache.h"

namespace eng {

class ContentTextures {
 public:
  explicit ContentTextures(gl::TextureCache& cache) : cache_(cache) {}

  /// Where image files are looked for: `contentDir`/textures/.
  void SetContentDir(const std::filesystem::path& contentDir);
  /// The texture of that name, loading content/textures/<name>(.png|.jpg) the first time; 0 (with
  /// one warning per name) when there is none or the name would leave the textures folder.
  gl::TextureId Resolve(std::string_view name);

  /// True for a relative name that stays inside its folder: no "..", no root, no backslash.
  static bool IsSafeName(std::string_view name);

 private:
  gl::TextureCache& cache_;
  std::filesystem::path dir_;
  gl::NameMap<gl::TextureId> files_;  // names looked up on disk, 0 for the missing ones
};

}  // namespace eng
