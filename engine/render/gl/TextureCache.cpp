/*
 * Keeps GL textures in a list beside a map from name to id, where an id is the list index plus one
 * and 0 means no texture. Built-in images, pixels from callers and decoded files all pass through
 * Upload, which sets storage, mipmaps and sampling. Entries stay until the destructor runs, so an
 * id remains valid for the cache's lifetime.
 */
#include "engine/render/gl/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/ProceduralTexture.h"

namespace eng::gl {

TextureCache::TextureCache() {
  Image white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = Upload("white", white);
  for (std::string_view name : kProceduralTextureNames) Upload(name, ProceduralTexture(name));
  for (std::string_view name : kProceduralSpriteNames) Upload(name, ProceduralTexture(name, 128));
}

// glDeleteTextures acts on the current context, so the one that owns these textures must still be
// current here.
TextureCache::~TextureCache() {
  for (GpuTexture& t : textures_) glDeleteTextures(1, &t.id);
}

TextureId TextureCache::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? 0 : it->second;
}

TextureId TextureCache::Upload(std::string_view name, const Image& image) {
  // The buffer may be longer than width × height × 4 bytes but not shorter, because the row copies
  // below read that much.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    return 0;
  }
  TextureId id = Find(name);
  if (id == 0) {
    GpuTexture t;
    t.name = std::string(name);
    glGenTextures(1, &t.id);
    textures_.push_back(std::move(t));
    id = static_cast<TextureId>(textures_.size());
    byName_.emplace(std::string(name), id);
  }
  // Taken only after the push_back, which may move the list. For the same reason a pointer from
  // Get can dangle once a new name is uploaded.
  GpuTexture& t = textures_[id - 1];
  t.width = image.width;
  t.height = image.height;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's first row is v = 0, the bottom of the image, so rows go up in reverse.
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    // With 4 rows, y = 0 copies source row 3 and y = 3 copies source row 0.
    std::memcpy(&flipped[static_cast<size_t>(y) * rowBytes],
                &image.rgba[static_cast<size_t>(image.height - 1 - y) * rowBytes], rowBytes);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

// A failed read or conversion returns before Upload, so a texture already held under this name
// keeps its pixels.
TextureId TextureCache::LoadFile(std::string_view name, const std::filesystem::path& path) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    Log::Error("texture " + std::string(name) + ": cannot read " + path.string() + ": " +
               IMG_GetError());
    return 0;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("texture " + std::string(name) + ": cannot convert " + path.string());
    return 0;
  }
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  // Copied row by row because the surface's pitch can be larger than width × 4, while Image rows
  // are packed.
  for (int y = 0; y < img.height; ++y) {
    std::memcpy(&img.rgba[static_cast<size_t>(y) * img.width * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(img.width) * 4);
  }
  SDL_FreeSurface(rgba);
  return Upload(name, img);
}

const GpuTexture* TextureCache::Get(TextureId id) const {
  return id == 0 || id > textures_.size() ? nullptr : &textures_[id - 1];
}

}  // namespace eng::gl
