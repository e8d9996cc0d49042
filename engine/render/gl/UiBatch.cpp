/*
 * Turns quads and text into triangles and appends them to one vertex list, cut into runs by
 * texture and clip rect. AddQuad builds geometry in unscaled units and lets Emit apply the scale;
 * AddText scales first, so glyphs are requested at their final pixel size, and passes Emit a scale
 * of 1. Both text methods go through LayOut, which leaves its result in lines_, so each call
 * overwrites the lines of the one before. Only neighbouring draws are merged, which preserves the
 * drawing order.
 */
#include "engine/render/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/Utf8.h"

namespace eng::gl {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// Covers Chinese characters along with kana, Hangul and full-width forms, so lines may break
// beside those as well.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A run stores its clip already scaled, so the incoming clip is scaled before the comparison.
// Exact float equality works because Emit computes the stored values with the same products.
bool SameClip(const UiRun& run, const std::optional<Rect>& clip, float scale) {
  if (run.clipped != clip.has_value()) return false;
  if (!clip) return true;
  return run.clip.x == clip->x * scale && run.clip.y == clip->y * scale &&
         run.clip.width == clip->width * scale && run.clip.height == clip->height * scale;
}

constexpr float kPi = 3.14159265358979f;

// Screen angles run clockwise from +X (screen y points down). The direction from the rect's
// centre towards the middle of a side, and from a corner towards the rect's centre.
float SideAngle(FillOrigin o) {
  switch (o) {
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Bottom: return 0.5f * kPi;
    case FillOrigin::Left: return kPi;
    case FillOrigin::Top: return 1.5f * kPi;
    default: return 0.5f * kPi;  // a corner given for a side: the bottom
  }
}

// A fan of triangles from a centre through the points on the rect's border at the start angle,
// every corner the sweep passes and the end angle. Everything is worked out in the rect mapped
// to the unit square (y down), so a fill of 0.5 covers half the rect whatever its shape.
template <class MakeVertex>
size_t RadialFan(const UiQuad& q, float fill, const MakeVertex& vertex, UiVertex* out) {
  Vec2 centre(0.5f);
  float start = 0.0f, total = 2.0f * kPi;
  const float dir = q.clockwise ? 1.0f : -1.0f;
  if (q.fill == FillMethod::Radial360) {
    start = SideAngle(q.fillOrigin);
  } else if (q.fill == FillMethod::Radial180) {
    // About the middle of the origin side, from one end of that side over to the other.
    const float side = SideAngle(q.fillOrigin);
    // Moves the centre from the middle of the rect to the middle of the origin side: for Bottom,
    // (0.5, 0.5) becomes (0.5, 1).
    centre += 0.5f * Vec2(std::cos(side), std::sin(side));
    // For Bottom and clockwise this starts at π, pointing left along the side, then passes up
    // through the rect and ends pointing right.
    start = side + dir * 0.5f * kPi;
    total = kPi;
  } else {
    // About the origin corner, from one of its edges to the other.
    Vec2 corner(0.0f, 1.0f);
    if (q.fillOrigin == FillOrigin::TopLeft) corner = {0.0f, 0.0f};
    if (q.fillOrigin == FillOrigin::TopRight) corner = {1.0f, 0.0f};
    if (q.fillOrigin == FillOrigin::BottomRight) corner = {1.0f, 1.0f};
    centre = corner;
    const Vec2 toMiddle = Vec2(0.5f) - corner;
    // The diagonal to the middle lies halfway through the quarter turn, so the start is 45 degrees
    // before it. From the bottom-left corner the diagonal is -45 degrees, and a clockwise fill
    // starts at -90, straight up.
    start = std::atan2(toMiddle.y, toMiddle.x) - dir * 0.25f * kPi;
    total = 0.5f * kPi;
  }
  const float sweep = fill * total;
  constexpr float kEps = 1e-5f;
  // Casts a ray from the centre and returns where it leaves the unit square. On each axis only the
  // wall the ray heads towards counts, and the nearer hit wins. A hit at distance zero is the wall
  // the centre itself lies on, so it is skipped.
  const auto border = [&](float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    float t = 2.0f;  // longer than any ray inside the unit square
    for (int i = 0; i < 2; ++i) {
      if (std::abs(d[i]) < 1e-6f) continue;
      const float ti = ((d[i] > 0.0f ? 1.0f : 0.0f) - centre[i]) / d[i];
      if (ti > kEps) t = std::min(t, ti);
    }
    return centre + d * t;
  };
  // Distances along the sweep of the start, the corners it passes (sorted) and the end.
  float points[6];
  size_t np = 1;
  points[0] = 0.0f;
  const Vec2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  // A corner strictly inside the sweep needs its own point, or the triangle's outer edge would cut
  // across it. Corners at the centre or at either end of the sweep are dropped to avoid empty
  // triangles. A clockwise full-turn fill from Top at 0.25 passes the top-right corner at 45
  // degrees, giving points 0, 45 and 90 and so two triangles.
  for (const Vec2& k : corners) {
    const Vec2 d = k - centre;
    if (glm::length(d) < kEps) continue;
    float along = std::fmod(dir * (std::atan2(d.y, d.x) - start), 2.0f * kPi);
    if (along < 0.0f) along += 2.0f * kPi;
    if (along <= kEps || along >= sweep - kEps) continue;
    // Insertion sort that leaves points[0], the start, in place.
    size_t j = np++;
    for (; j > 1 && points[j - 1] > along; --j) points[j] = points[j - 1];
    points[j] = along;
  }
  points[np++] = sweep;
  const Vec2 origin(q.rect.x, q.rect.y), size(q.rect.width, q.rect.height);
  const auto at = [&](Vec2 unit) { return vertex(origin + unit * size); };
  const UiVertex mid = at(centre);
  size_t n = 0;
  for (size_t i = 0; i + 1 < np; ++i) {
    out[n++] = mid;
    out[n++] = at(border(start + dir * points[i]));
    out[n++] = at(border(start + dir * points[i + 1]));
  }
  return n;
}

}  // namespace

// Channels are clamped before rounding, so out-of-range values cannot spill into a neighbouring
// byte. Opaque red becomes 0xFF0000FF.
uint32_t PackColor(const Color& c) {
  const auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

void UiBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void UiBatch::Emit(GLuint texture, const std::optional<Rect>& clip, float scale, const UiVertex* v,
                   size_t n) {
  if (n == 0) return;
  // Only the last run can be extended; joining an earlier one would change which draw ends up on
  // top.
  if (runs_.empty() || runs_.back().texture != texture || !SameClip(runs_.back(), clip, scale)) {
    UiRun run;
    run.texture = texture;
    run.clipped = clip.has_value();
    if (clip)
      run.clip = {clip->x * scale, clip->y * scale, clip->width * scale, clip->height * scale};
    run.first = static_cast<uint32_t>(vertices_.size());
    runs_.push_back(run);
  }
  for (size_t i = 0; i < n; ++i) {
    UiVertex out = v[i];
    out.position *= scale;
    vertices_.push_back(out);
  }
  runs_.back().count += static_cast<uint32_t>(n);
}

// The GL texture comes from the argument; q.texture is not read here.
void UiBatch::AddQuad(const UiQuad& q, GLuint texture, float scale) {
  Color c = q.color;
  c.w *= q.alpha;
  const float fill = q.fill == FillMethod::None ? 1.0f : Clamp01(q.fillAmount);
  // Besides skipping invisible quads, this keeps the division by size in the vertex lambda away
  // from zero.
  if (c.w <= 0.0f || fill <= 0.0f || q.rect.width <= 0.0f || q.rect.height <= 0.0f) return;
  const uint32_t color = PackColor(c);
  const Rect& r = q.rect;
  const Vec2 origin(r.x, r.y), size(r.width, r.height);

  // Texture coordinates follow the position inside the rect; v grows upwards.
  const auto vertex = [&](Vec2 p) {
    const Vec2 t = (p - origin) / size;
    return UiVertex{p, {q.uv.x + t.x * q.uv.width, q.uv.y + (1.0f - t.y) * q.uv.height}, color};
  };

  // The largest case is a full-turn fan: start, four corners and end make five triangles, or 15
  // vertices.
  UiVertex v[18];
  size_t n = 0;
  const auto quad = [&](Vec2 lo, Vec2 hi) {
    const UiVertex tl = vertex(lo), tr = vertex({hi.x, lo.y}), br = vertex(hi),
                   bl = vertex({lo.x, hi.y});
    v[n++] = tl;
    v[n++] = tr;
    v[n++] = br;
    v[n++] = tl;
    v[n++] = br;
    v[n++] = bl;
  };
  const Vec2 lo = origin, hi = origin + size;
  switch (q.fill) {
    case FillMethod::None:
      quad(lo, hi);
      break;
    case FillMethod::Horizontal:
      // A partial fill crops the texture instead of squeezing it, since coordinates follow
      // position. With x = 10, width 200 and fill 0.25, Right covers 160 to 210.
      if (q.fillOrigin == FillOrigin::Right) {
        quad({hi.x - size.x * fill, lo.y}, hi);
      } else {
        quad(lo, {lo.x + size.x * fill, hi.y});
      }
      break;
    case FillMethod::Vertical:
      if (q.fillOrigin == FillOrigin::Top) {
        quad(lo, {hi.x, lo.y + size.y * fill});
      } else {
        quad({lo.x, hi.y - size.y * fill}, hi);
      }
      break;
    case FillMethod::Radial90:
    case FillMethod::Radial180:
    case FillMethod::Radial360:
      n = RadialFan(q, fill, vertex, v);
      break;
  }
  // Applied after the texture coordinates are set, so the image turns with the quad. The clip rect
  // stays unrotated.
  if (q.rotationDegrees != 0.0f) {
    const Vec2 pivot = origin + size * q.pivot;
    const float a = glm::radians(q.rotationDegrees);
    const float cs = std::cos(a), sn = std::sin(a);
    for (size_t i = 0; i < n; ++i) {
      // Screen y points down, so a counter-clockwise turn on screen is (x, y) → (x c + y s, y c - x
      // s).
      const Vec2 d = v[i].position - pivot;
      v[i].position = pivot + Vec2(d.x * cs + d.y * sn, d.y * cs - d.x * sn);
    }
  }
  Emit(texture, q.clip, scale, v, n);
}

// Splits text into byte ranges with widths, going back to the last allowed break when a glyph
// would overflow. With 10-pixel glyphs and a wrap width of 35, "ab cd" overflows at c: the first
// line is bytes 0 to 2 with width 20, and the next starts at byte 3. A wrapWidth of 0 breaks only
// at newlines.
void UiBatch::LayOut(std::string_view text, int px, float wrapWidth, FontAtlas& fonts) {
  lines_.clear();
  size_t lineStart = 0;
  float width = 0.0f;
  char32_t prev = 0;
  size_t breakAt = kNone, breakEnd = 0;  // next line starts at breakAt; this one ends at breakEnd
  float breakWidth = 0.0f;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    const char32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      lines_.push_back({lineStart, at, width});
      lineStart = i;
      width = 0.0f;
      prev = 0;
      breakAt = kNone;
      continue;
    }
    if (cp == '\r') continue;
    const Glyph* g = fonts.GetGlyph(px, cp);
    if (!g) continue;
    const float advance = static_cast<float>(g->advance + (prev ? fonts.Kerning(px, prev, cp) : 0));
    const bool space = IsSpace(cp);
    // Requiring at > lineStart lets a glyph at the start of a line stay there even if it is too
    // wide, so the loop always advances.
    if (wrapWidth > 0.0f && at > lineStart && !space) {
      if (IsCjk(cp) || IsCjk(prev)) {  // Chinese text may break between any two characters
        breakAt = breakEnd = at;
        breakWidth = width;
      }
      if (width + advance > wrapWidth) {
        if (breakAt != kNone) {
          lines_.push_back({lineStart, breakEnd, breakWidth});
          // Rewinds to the break, so glyphs already measured past it are measured again on the new
          // line.
          i = breakAt;
        } else {
          lines_.push_back({lineStart, at, width});  // one word wider than the rect
          i = at;
        }
        while (i < text.size() && text[i] == ' ') ++i;
        lineStart = i;
        width = 0.0f;
        prev = 0;
        breakAt = kNone;
        continue;
      }
    }
    // Only the first space of a group marks where the line ends, which keeps the group out of the
    // wrapped line's width; breakAt moves past each one.
    if (space && !IsSpace(prev)) {
      breakEnd = at;
      breakWidth = width;
    }
    if (space) breakAt = i;
    width += advance;
    prev = cp;
  }
  lines_.push_back({lineStart, text.size(), width});
}

Vec2 UiBatch::MeasureText(std::string_view utf8, float fontSize, float wrapWidth, FontAtlas& fonts,
                          float lineSpacing) {
  if (!fonts.Ok() || utf8.empty()) return Vec2(0.0f);
  const int px = static_cast<int>(std::lround(fontSize));
  LayOut(utf8, px, wrapWidth, fonts);
  const FontMetrics m = fonts.Metrics(px);
  float w = 0.0f;
  for (const Line& l : lines_) w = std::max(w, l.width);
  const float step = static_cast<float>(m.lineHeight) * lineSpacing;
  // The first line takes the plain line height and later ones the spaced step: three lines of
  // height 20 at spacing 1.5 give 20 + 2 × 30 = 80.
  return {w, static_cast<float>(m.lineHeight) + step * static_cast<float>(lines_.size() - 1)};
}

void UiBatch::AddText(std::string_view utf8, const UiText& t, FontAtlas& fonts, float scale) {
  Color c = t.color;
  c.w *= t.alpha;
  if (!fonts.Ok() || utf8.empty() || c.w <= 0.0f) return;
  const uint32_t color = PackColor(c);
  const int px = std::clamp(static_cast<int>(std::lround(t.fontSize * scale)),
                            FontAtlas::kMinPixelSize, FontAtlas::kMaxPixelSize);
  const Rect r{t.rect.x * scale, t.rect.y * scale, t.rect.width * scale, t.rect.height * scale};
  LayOut(utf8, px, t.wrap ? r.width : 0.0f, fonts);
  const FontMetrics m = fonts.Metrics(px);
  const float step = static_cast<float>(m.lineHeight) * t.lineSpacing;
  const float blockHeight =
      static_cast<float>(m.lineHeight) + step * static_cast<float>(lines_.size() - 1);
  float top = r.y;
  if (t.valign == VAlign::Middle) top = r.y + (r.height - blockHeight) * 0.5f;
  if (t.valign == VAlign::Bottom) top = r.y + r.height - blockHeight;
  const std::optional<Rect> clip =
      t.clip ? std::optional<Rect>(Rect{t.clip->x * scale, t.clip->y * scale, t.clip->width * scale,
                                        t.clip->height * scale})
             : std::nullopt;

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line line = lines_[li];
    float x = r.x;
    if (t.align == HAlign::Center) x = r.x + (r.width - line.width) * 0.5f;
    if (t.align == HAlign::Right) x = r.x + r.width - line.width;
    // Whole pixels keep glyphs as sharp as they were rasterised.
    float pen = std::round(x);
    const float lineTop = std::round(top + step * static_cast<float>(li));
    char32_t prev = 0;
    // Decoding, kerning and skipped glyphs follow LayOut, so the pen covers the width used for
    // alignment. Line ranges are byte offsets into this same string.
    for (size_t i = line.begin; i < line.end;) {
      const char32_t cp = NextCodepoint(utf8, i);
      if (cp == '\n' || cp == '\r') continue;
      const Glyph* g = fonts.GetGlyph(px, cp);
      if (!g) continue;
      if (prev) pen += static_cast<float>(fonts.Kerning(px, prev, cp));
      prev = cp;
      // A glyph with a negative page emits no quad but still moves the pen.
      if (g->page >= 0) {
        const Vec2 lo(pen + static_cast<float>(g->offsetX),
                      lineTop + static_cast<float>(g->offsetY));
        const Vec2 hi = lo + Vec2(static_cast<float>(g->width), static_cast<float>(g->height));
        const UiVertex tl{lo, {g->u0, g->v0}, color}, tr{{hi.x, lo.y}, {g->u1, g->v0}, color};
        const UiVertex br{hi, {g->u1, g->v1}, color}, bl{{lo.x, hi.y}, {g->u0, g->v1}, color};
        const UiVertex v[6] = {tl, tr, br, tl, br, bl};
        Emit(fonts.PageTexture(g->page), clip, 1.0f, v, 6);
      }
      pen += static_cast<float>(g->advance);
    }
  }
}

}  // namespace eng::gl
