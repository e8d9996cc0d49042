#pragma once
// Textures on the GPU by name. The procedural ground textures ("road", "dirt", "snow", "grass",
// "checker") and "white" exist from the start; images are added from pixels or files.
#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/Image.h"
#include "engine/render/gl/Material.h"
#include "engine/render/gl/NameMap.h"

namespace eng::gl {

struct GpuTexture {
  std::string name;
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

class TextureCache {
 public:
  /// Needs a current GL context; generates and uploads the procedural textures.
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture with this name, or 0.
  TextureId Find(std::string_view name) const;
  /// Uploads pixels (rows from the top) with mipmaps and repeat wrapping; a name already in use
  /// keeps its id and gets the new pixels. Returns 0 for an empty image.
  TextureId Upload(std::string_view name, const Image& image);
  /// Loads an image file (PNG, JPEG, ... through SDL_image) under a name; 0 and an error line in
  /// the log when it cannot be read.
  TextureId LoadFile(std::string_view name, const std::filesystem::path& path);
  const GpuTexture* Get(TextureId id) const;
  /// The 1×1 white texture that untextured draws sample.
  TextureId White() const { return white_; }

 private:
  std::vector<GpuTexture> textures_;
  NameMap<TextureId> byName_;
  TextureId white_ = 0;
};

}  // namespace eng::gl
