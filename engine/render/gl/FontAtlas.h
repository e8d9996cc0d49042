#pragma once
// Glyphs of the UI font, rasterised once per (pixel size, code point) with SDL_ttf into atlas
// pages. The font is found through fontconfig, preferring one that covers Chinese.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng::gl {

struct Glyph {
  int page = -1;    // atlas page; -1 for glyphs without ink (spaces)
  int offsetX = 0;  // ink box relative to the pen position and the top of the line
  int offsetY = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // ink box in the page, v0 at its top row
};

struct FontMetrics {
  int ascent = 0;
  int lineHeight = 0;  // distance between baselines
};

class FontAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 400;

  /// Needs a current GL context. Finds the fonts; when none is found, Ok() is false, an error
  /// line is logged and text draws nothing.
  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  bool Ok() const { return !faces_.empty(); }
  /// File of the main font (the one that covers Chinese when the system has one).
  const std::string& FontFile() const { return mainFile_; }
  /// True when the main font has a glyph for U+4E0B, the first character of "下一个".
  bool CoversChinese() const { return coversChinese_; }

  /// The glyph for a code point at a pixel size (clamped to kMinPixelSize..kMaxPixelSize),
  /// rasterising it on first use; nullptr when there is no font.
  const Glyph* GetGlyph(int pixelSize, char32_t codepoint);
  /// Extra advance between two code points at a pixel size (usually 0 or negative).
  int Kerning(int pixelSize, char32_t previous, char32_t codepoint);
  FontMetrics Metrics(int pixelSize);
  GLuint PageTexture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
  size_t GlyphCount() const { return glyphs_.size(); }
  size_t PageCount() const { return pages_.size(); }

 private:
  struct Face {
    std::string file;
    int index = 0;
    std::unordered_map<int, TTF_Font*> sizes;
  };
  struct Page {
    GLuint texture = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  TTF_Font* Open(Face& face, int pixelSize);
  bool Place(int w, int h, int& page, int& x, int& y);
  static int ClampSize(int pixelSize);

  std::vector<Face> faces_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<int, FontMetrics> metrics_;
  std::vector<uint8_t> scratch_;
  std::string mainFile_;
  bool coversChinese_ = false;
  bool ttfInitialised_ = false;
};

}  // namespace eng::gl
