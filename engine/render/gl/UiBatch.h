#pragma once
// UI geometry for one frame: quads and glyphs as triangles in screen pixels, split into runs that
// share a texture and clip rect, kept in the order they were added (later draws on top).
#include <epoxy/gl.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/UiTypes.h"

namespace eng::gl {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  uint32_t color;  // RGBA8, red in the lowest byte
};

struct UiRun {
  GLuint texture = 0;
  bool clipped = false;
  Rect clip;
  uint32_t first = 0;  // vertices
  uint32_t count = 0;
};

class UiBatch {
 public:
  void Clear();
  /// Adds a quad; `scale` multiplies every pixel measure (captures at a larger size).
  void AddQuad(const UiQuad& quad, GLuint texture, float scale = 1.0f);
  /// Adds laid-out glyphs of UTF-8 text; nothing when the atlas has no font.
  void AddText(std::string_view utf8, const UiText& text, FontAtlas& fonts, float scale = 1.0f);
  /// Width and height of text laid out at a font size; wrapWidth > 0 breaks lines there.
  Vec2 MeasureText(std::string_view utf8, float fontSize, float wrapWidth, FontAtlas& fonts,
                   float lineSpacing = 1.0f);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiRun>& Runs() const { return runs_; }

 private:
  struct Line {
    size_t begin, end;  // byte range
    float width;
  };
  void LayOut(std::string_view utf8, int pixelSize, float wrapWidth, FontAtlas& fonts);
  void Emit(GLuint texture, const std::optional<Rect>& clip, float scale, const UiVertex* v,
            size_t n);

  std::vector<UiVertex> vertices_;
  std::vector<UiRun> runs_;
  std::vector<Line> lines_;
};

/// Straight-alpha colour packed as UiVertex::color.
uint32_t PackColor(const Color& c);

}  // namespace eng::gl
