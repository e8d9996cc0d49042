/*
 * Finds UI fonts through fontconfig, rasterises glyphs with SDL_ttf and packs their coverage into
 * GL texture pages. The constructor fills an ordered list of faces, and GetGlyph takes the first
 * one that has the character. A new glyph is rendered, trimmed to its inked pixels, given a spot
 * by Place, uploaded and cached; later requests return the cached entry. Without a usable face the
 * list is empty and lookups return null or zero. Glyph creation and destruction both need the GL
 * context current.
 */
#include "engine/render/gl/FontAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng::gl {

namespace {

constexpr char32_t kChineseProbe = 0x4E0B;  // 下
constexpr int kPadding = 1;                 // empty texels between glyphs so filtering stays clean

struct FontMatch {
  std::string file;
  int index = 0;
  bool chinese = false;
  bool latin = false;
};

// Fontconfig answers with its closest font even when nothing fits the query exactly, so the result
// carries coverage flags for the caller to check. An empty file means no match.
FontMatch MatchFont(FcConfig* config, const char* query) {
  FontMatch found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
  if (!pattern) return found;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    // The string belongs to the match pattern, so it is copied before that pattern is destroyed.
    found.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset) {
      found.chinese = FcCharSetHasChar(charset, kChineseProbe) != 0;
      found.latin = FcCharSetHasChar(charset, 'A') != 0;
    }
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

FontAtlas::FontAtlas() {
  if (TTF_Init() != 0) {
    Log::Error(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
    return;
  }
  ttfInitialised_ = true;
  if (!FcInit()) {
    Log::Error("fonts: fontconfig did not initialise");
    return;
  }
  FcConfig* config = FcConfigGetCurrent();
  // The UI has Chinese labels; any font that covers them (and Latin) is the main one.
  FontMatch main;
  // Tried in order; the first match covering both the probe character and 'A' wins, so a
  // substitute font lacking either is passed over.
  for (const char* query : {"WenQuanYi Micro Hei", ":lang=zh-cn", ":lang=zh-tw", ":lang=ja"}) {
    FontMatch m = MatchFont(config, query);
    if (!m.file.empty() && m.chinese && m.latin) {
      main = m;
      break;
    }
  }
  const FontMatch sans = MatchFont(config, "sans-serif");
  if (main.file.empty()) {
    main = sans;
    if (!main.file.empty()) {
      Log::Warning("fonts: no font covers Chinese; using " + main.file);
    }
  }
  if (main.file.empty()) {
    Log::Error("fonts: fontconfig found no font; text will not be drawn");
    return;
  }
  // Order matters: the front face supplies metrics, kerning and the baseline, and is asked first
  // for each new glyph.
  faces_.push_back({main.file, main.index, {}});
  // A Latin face behind the main one, for characters the main font lacks.
  if (!sans.file.empty() && (sans.file != main.file || sans.index != main.index)) {
    faces_.push_back({sans.file, sans.index, {}});
  }
  mainFile_ = main.file;
  coversChinese_ = main.chinese;
  // A trial open at 16 pixels, which stays cached in the face. On failure the list is emptied, so
  // Ok() turns false and the other methods return early.
  if (!Open(faces_.front(), 16)) {
    faces_.clear();
    Log::Error("fonts: cannot open " + main.file + ": " + TTF_GetError());
    return;
  }
  Log::Info("fonts: " + main.file);
}

FontAtlas::~FontAtlas() {
  for (Face& face : faces_) {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : face.sizes) TTF_CloseFont(font);
  }
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  if (ttfInitialised_) TTF_Quit();
}

int FontAtlas::ClampSize(int pixelSize) {
  return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

TTF_Font* FontAtlas::Open(Face& face, int pixelSize) {
  const auto it = face.sizes.find(pixelSize);
  if (it != face.sizes.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  // Only successful opens are cached, so a failed size is tried again on the next call.
  if (font) face.sizes.emplace(pixelSize, font);
  return font;
}

FontMetrics FontAtlas::Metrics(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  const auto it = metrics_.find(pixelSize);
  if (it != metrics_.end()) return it->second;
  FontMetrics m;
  if (!faces_.empty()) {
    if (TTF_Font* font = Open(faces_.front(), pixelSize)) {
      m.ascent = TTF_FontAscent(font);
      m.lineHeight = TTF_FontLineSkip(font);
    }
  }
  // Zero metrics are cached too, so a size that failed to open keeps them for the atlas's
  // lifetime.
  metrics_.emplace(pixelSize, m);
  return m;
}

int FontAtlas::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
  if (faces_.empty()) return 0;
  TTF_Font* font = Open(faces_.front(), ClampSize(pixelSize));
  if (!font) return 0;
  const int k = TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint);
  // Results of -1000 or lower are treated as no kerning.
  return k > -1000 ? k : 0;
}

// Packs boxes left to right on shelves, each as tall as its tallest box, and starts a new page
// when the last one has no room. Earlier pages are not searched again. Returns false only when the
// padded box exceeds a whole page.
bool FontAtlas::Place(int w, int h, int& page, int& x, int& y) {
  const int pw = w + kPadding, ph = h + kPadding;
  if (pw > kPageSize || ph > kPageSize) return false;
  if (!pages_.empty()) {
    Page& p = pages_.back();
    // With shelfX at 1000, a glyph 30 wide needs 31 texels; 1031 exceeds 1024, so it starts the
    // next shelf at x 0.
    if (p.shelfX + pw > kPageSize) {  // next shelf
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + ph <= kPageSize) {
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += pw;
      p.shelfHeight = std::max(p.shelfHeight, ph);
      page = static_cast<int>(pages_.size()) - 1;
      return true;
    }
  }
  Page p;
  glGenTextures(1, &p.texture);
  glBindTexture(GL_TEXTURE_2D, p.texture);
  // Zero-filled so that padding and unused texels read as no coverage when linear filtering
  // reaches past a glyph's edge.
  const std::vector<uint8_t> zeros(static_cast<size_t>(kPageSize) * kPageSize, 0);
  // Rows are tightly packed single bytes, while GL assumes 4-byte row alignment by default.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage lives in red; sampling gives white with that coverage as alpha, like any texture.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glBindTexture(GL_TEXTURE_2D, 0);
  p.shelfX = pw;
  p.shelfHeight = ph;
  pages_.push_back(p);
  page = static_cast<int>(pages_.size()) - 1;
  x = 0;
  y = 0;
  return true;
}

const Glyph* FontAtlas::GetGlyph(int pixelSize, char32_t codepoint) {
  if (faces_.empty()) return nullptr;
  pixelSize = ClampSize(pixelSize);
  // Size in the high 32 bits, code point in the low 32: size 16 and 'A' give 0x1000000041, so no
  // two pairs share a key.
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  const auto cached = glyphs_.find(key);
  if (cached != glyphs_.end()) return &cached->second;

  Glyph g;
  TTF_Font* font = nullptr;
  for (Face& face : faces_) {
    TTF_Font* f = Open(face, pixelSize);
    if (f && TTF_GlyphIsProvided32(f, codepoint)) {
      font = f;
      break;
    }
  }
  TTF_Font* mainFont = Open(faces_.front(), pixelSize);
  if (!font) font = mainFont;  // draws the font's own "missing" box
  // An empty glyph is cached so the failure is not retried. The returned pointer stays valid as
  // the cache grows, because unordered_map does not move its elements on rehash.
  if (!font) return &glyphs_.emplace(key, g).first->second;

  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance);
  g.advance = advance;
  // Space and control characters are not rendered; they keep their advance and page -1.
  SDL_Surface* rendered =
      codepoint > ' ' ? TTF_RenderGlyph32_Blended(font, codepoint, {255, 255, 255, 255}) : nullptr;
  SDL_Surface* surf = rendered;
  // alphaAt reads alpha from the top byte of a 32-bit pixel, which holds only for ARGB8888.
  if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surf = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  if (surf) {
    SDL_LockSurface(surf);
    const auto alphaAt = [&](int x, int y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch);
      return static_cast<uint8_t>(row[x] >> 24);
    };
    // Starts as an inverted box, so a surface without any ink leaves x1 below x0 and skips
    // placement.
    int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surf->h; ++y) {
      for (int x = 0; x < surf->w; ++x) {
        if (alphaAt(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
      }
    }
    int page = 0, ax = 0, ay = 0;
    if (x1 >= x0 && Place(x1 - x0 + 1, y1 - y0 + 1, page, ax, ay)) {
      g.width = x1 - x0 + 1;
      g.height = y1 - y0 + 1;
      // SDL_ttf starts the glyph's surface at the pen, or further left when the ink hangs
      // before it, and its top row is the font's ascent line.
      g.offsetX = std::min(0, minX) + x0;
      // Moves a fallback glyph onto the main font's baseline: with ascents of 20 and 15, it sits 5
      // pixels lower.
      g.offsetY =
          y0 + (mainFont && font != mainFont ? TTF_FontAscent(mainFont) - TTF_FontAscent(font) : 0);
      scratch_.resize(static_cast<size_t>(g.width) * g.height);
      for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
          scratch_[static_cast<size_t>(y) * g.width + x] = alphaAt(x0 + x, y0 + y);
        }
      }
      glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE,
                      scratch_.data());
      glBindTexture(GL_TEXTURE_2D, 0);
      // Turns texels into texture coordinates: a glyph 32 wide at x 512 spans u 0.5 to 0.53125.
      constexpr float kInv = 1.0f / static_cast<float>(kPageSize);
      g.page = page;
      g.u0 = static_cast<float>(ax) * kInv;
      g.v0 = static_cast<float>(ay) * kInv;
      g.u1 = static_cast<float>(ax + g.width) * kInv;
      g.v1 = static_cast<float>(ay + g.height) * kInv;
    }
    SDL_UnlockSurface(surf);
    // A converted surface is a separate copy and is freed here; the rendered one is freed below,
    // even if conversion failed.
    if (surf != rendered) SDL_FreeSurface(surf);
  }
  if (rendered) SDL_FreeSurface(rendered);
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace eng::gl
