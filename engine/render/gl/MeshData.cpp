/*
 * Builds triangle meshes on the CPU as vertices, 32-bit indices and bounds. Sphere, capsule and
 * the cylinder's side are lists of rings handed to Revolve, while plane and height field share
 * AppendGridIndices; box, cylinder caps and road strips write their own triangles. The order of
 * the corners decides which way a triangle faces, so index lists and vertex layouts have to change
 * together. Builders compute the bounds last, once the vertices are final, and a height field or
 * road with unusable input comes back empty.
 */
#include "engine/render/gl/MeshData.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Cells [i0, i1) × [j0, j1) of a grid laid out row by row, `columns` vertices per row starting
// at `base`: with +X along a row and +Z across rows, (a, c, b) and (b, c, d) face +Y.
void AppendGridIndices(std::vector<uint32_t>& out, uint32_t base, int columns, int i0, int i1,
                       int j0, int j1) {
  for (int j = j0; j < j1; ++j) {
    for (int i = i0; i < i1; ++i) {
      // With 4 columns and base 0, the cell at i = 1, j = 2 has a = 9, b = 10, c = 13 and d = 14.
      // A cell reads one vertex beyond its own column and row, so i1 may be at most columns - 1
      // and j1 at most the number of rows - 1.
      const uint32_t a = base + static_cast<uint32_t>(j * columns + i);
      const uint32_t b = a + 1;
      const uint32_t c = a + static_cast<uint32_t>(columns);
      const uint32_t d = c + 1;
      out.insert(out.end(), {a, c, b, b, c, d});
    }
  }
}

// Rows of a surface of revolution around +Y, top first: row r has segments + 1 vertices (the seam
// is doubled so u can reach 1). Rows whose radius is zero are poles and get one triangle per cell.
struct RevolutionRow {
  float y;         // height of the ring
  float radius;    // ring radius
  Vec3 normalDir;  // normal at phi = 0 before rotating around Y (x = horizontal, y = vertical)
  float v;
};

// Sweeps each row around the Y axis, then joins each row to the next one in the list. Rows must
// run from top to bottom, or the triangles would face inwards. Bounds are left to the caller,
// which may still add vertices.
MeshData Revolve(const std::vector<RevolutionRow>& rows, int segments) {
  MeshData m;
  const int cols = segments + 1;
  m.vertices.reserve(rows.size() * static_cast<size_t>(cols));
  for (const RevolutionRow& row : rows) {
    const bool pole = row.radius <= 0.0f;
    for (int s = 0; s <= segments; ++s) {
      // Poles take the middle of their cell so the texture does not pinch to one corner.
      const float u = (static_cast<float>(s) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(phi), sn = std::sin(phi);
      Vertex v;
      v.position = Vec3(row.radius * c, row.y, row.radius * sn);
      // The normal turns with the position but comes from the row, not from the radius, so a
      // cylinder wall and a half sphere can share this code.
      v.normal = glm::normalize(Vec3(row.normalDir.x * c, row.normalDir.y, row.normalDir.x * sn));
      v.uv = Vec2(u, row.v);
      m.vertices.push_back(v);
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    const bool topPole = rows[r].radius <= 0.0f;
    const bool bottomPole = rows[r + 1].radius <= 0.0f;
    for (int s = 0; s < segments; ++s) {
      // Here a and c are neighbours on the upper row, b and d lie below them. With 24 segments a
      // row has 25 vertices, so the first cell has a = 0, c = 1, b = 25, d = 26 and gives the
      // triangles (0, 1, 25) and (25, 1, 26).
      const uint32_t a = static_cast<uint32_t>(r * cols + s);
      const uint32_t c = a + 1;
      const uint32_t b = a + static_cast<uint32_t>(cols);
      const uint32_t d = b + 1;
      // At a pole all vertices of the row share one position, so the triangle with two corners
      // there would have no area. It is left out, and the other one closes the surface.
      if (!topPole) m.indices.insert(m.indices.end(), {a, c, b});
      if (!bottomPole) m.indices.insert(m.indices.end(), {b, c, d});
    }
  }
  return m;
}

}  // namespace

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

MeshData MeshData::Box() {
  MeshData m;
  // Corners are not shared between faces, because each face needs its own flat normal: 6 faces
  // give 24 vertices and 36 indices.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Side faces keep v pointing up so textures stand upright.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
    // This order makes u × v equal n, which is what lets the same index pattern face outwards on
    // all six sides. For n = +X, u is -Z and v is +Y.
    const Vec3 v = glm::cross(n, u);
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const Vec3 c = n * 0.5f;
    const Vec3 hu = u * 0.5f, hv = v * 0.5f;
    m.vertices.push_back({c - hu - hv, n, {0, 0}});
    m.vertices.push_back({c + hu - hv, n, {1, 0}});
    m.vertices.push_back({c + hu + hv, n, {1, 1}});
    m.vertices.push_back({c - hu + hv, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshData::Cylinder(int segments) {
  segments = std::max(segments, 3);
  // The side is two rings with horizontal normals and no poles, so both triangles of each cell are
  // kept.
  MeshData m = Revolve({{0.5f, 0.5f, {1, 0, 0}, 1.0f}, {-0.5f, 0.5f, {1, 0, 0}, 0.0f}}, segments);
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? 0.5f : -0.5f;
    const Vec3 n(0.0f, y * 2.0f, 0.0f);
    // Caps get vertices of their own, since the rim needs a vertical normal here and a horizontal
    // one on the side. The rim repeats its first point at the end, so p + 1 exists for the last
    // segment too.
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(phi), sn = std::sin(phi);
      m.vertices.push_back({{0.5f * c, y, 0.5f * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t p = centre + 1 + static_cast<uint32_t>(s);
      // Seen from above and from below the rim runs in opposite directions, so the two caps need
      // opposite corner orders to face outwards.
      if (cap == 0) {
        m.indices.insert(m.indices.end(), {centre, p + 1, p});
      } else {
        m.indices.insert(m.indices.end(), {centre, p, p + 1});
      }
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshData::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<RevolutionRow> rows;
  for (int r = 0; r <= rings; ++r) {
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // Set to exactly zero at the ends: the sine of a rounded pi is not quite 0, and Revolve
    // recognises a pole by its radius.
    const float radius = r == 0 || r == rings ? 0.0f : 0.5f * std::sin(theta);
    rows.push_back({0.5f * std::cos(theta),
                    radius,
                    {std::sin(theta), std::cos(theta), 0.0f},
                    1.0f - static_cast<float>(r) / static_cast<float>(rings)});
  }
  MeshData m = Revolve(rows, segments);
  m.ComputeBounds();
  return m;
}

MeshData MeshData::Capsule(int segments, int rings) {
  segments = std::max(segments, 3);
  // An odd count goes up by one, 5 to 6, and anything below 2 ends as 2.
  rings = std::max(rings + (rings & 1), 2);  // even, so the equator splits into two rows
  std::vector<RevolutionRow> rows;
  // The equator row is emitted by both halves, once at y = 0.5 and once at y = -0.5, and Revolve
  // joining these two neighbours makes the straight wall. With 16 rings that is 9 rows per half,
  // 18 in all.
  for (int half = 0; half < 2; ++half) {
    const int from = half == 0 ? 0 : rings / 2;
    const int to = half == 0 ? rings / 2 : rings;
    const float offset = half == 0 ? 0.5f : -0.5f;
    for (int r = from; r <= to; ++r) {
      const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
      const float radius = r == 0 || r == rings ? 0.0f : 0.5f * std::sin(theta);
      const float y = offset + 0.5f * std::cos(theta);
      // v follows the height, from 1 at the top (y = 1) to 0 at the bottom (y = -1), so the
      // texture runs evenly over the wall, which takes v from 0.75 to 0.25.
      rows.push_back({y, radius, {std::sin(theta), std::cos(theta), 0.0f}, (y + 1.0f) * 0.5f});
    }
  }
  MeshData m = Revolve(rows, segments);
  m.ComputeBounds();
  return m;
}

MeshData MeshData::Plane(int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  MeshData m;
  // Vertices per side, one more than the cells: one subdivision gives 4 vertices and the indices
  // 0, 2, 1, 1, 2, 3.
  const int n = subdivisions + 1;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(subdivisions);
      const float v = static_cast<float>(j) / static_cast<float>(subdivisions);
      m.vertices.push_back({{u - 0.5f, 0.0f, v - 0.5f}, {0, 1, 0}, {u, v}});
    }
  }
  AppendGridIndices(m.indices, 0, n, 0, subdivisions, 0, subdivisions);
  m.ComputeBounds();
  return m;
}

MeshData MeshData::HeightField(const HeightFieldDesc& d) {
  MeshData m;
  // At least two samples each way are needed, or the spacing below would divide by zero. Surplus
  // heights are ignored.
  if (d.columns < 2 || d.rows < 2 ||
      d.heights.size() < static_cast<size_t>(d.columns) * static_cast<size_t>(d.rows)) {
    return m;
  }
  // Samples sit on both edges, so 33 columns over an extent of 64 are 2 apart.
  const float dx = d.size.x / static_cast<float>(d.columns - 1);
  const float dz = d.size.z / static_cast<float>(d.rows - 1);
  auto h = [&](int i, int j) {
    i = std::clamp(i, 0, d.columns - 1);
    j = std::clamp(j, 0, d.rows - 1);
    return d.heights[static_cast<size_t>(j) * static_cast<size_t>(d.columns) +
                     static_cast<size_t>(i)] *
           d.size.y;
  };
  m.vertices.reserve(static_cast<size_t>(d.columns) * static_cast<size_t>(d.rows));
  for (int j = 0; j < d.rows; ++j) {
    for (int i = 0; i < d.columns; ++i) {
      // Central differences inside, one-sided at the border.
      const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, d.columns - 1);
      const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, d.rows - 1);
      // The divisor is the distance really spanned, two steps inside and one at the border.
      // Heights 0, 1, 4 at spacing 1 give slope 2 in the middle and 1 at the left edge.
      const float slopeX = (h(i1, j) - h(i0, j)) / (static_cast<float>(i1 - i0) * dx);
      const float slopeZ = (h(i, j1) - h(i, j0)) / (static_cast<float>(j1 - j0) * dz);
      Vertex v;
      v.position = Vec3(static_cast<float>(i) * dx, h(i, j), static_cast<float>(j) * dz);
      // The upward normal of a surface y = h(x, z) before normalising; slope 2 along X alone gives
      // about (-0.89, 0.45, 0).
      v.normal = glm::normalize(Vec3(-slopeX, 1.0f, -slopeZ));
      v.uv = Vec2(static_cast<float>(i) / static_cast<float>(d.columns - 1) * d.uvTiles.x,
                  static_cast<float>(j) / static_cast<float>(d.rows - 1) * d.uvTiles.y);
      m.vertices.push_back(v);
    }
  }
  // Triangles are written tile by tile so that each part is one unbroken run of indices, while all
  // tiles share the one vertex grid. With 40 columns there are 39 cells across, in tiles of 16, 16
  // and 7; with 33 the loop stops after two, so no empty tile appears.
  for (int j0 = 0; j0 + 1 < d.rows; j0 += kHeightFieldTile) {
    for (int i0 = 0; i0 + 1 < d.columns; i0 += kHeightFieldTile) {
      const int i1 = std::min(i0 + kHeightFieldTile, d.columns - 1);
      const int j1 = std::min(j0 + kHeightFieldTile, d.rows - 1);
      MeshPart part;
      part.firstIndex = static_cast<uint32_t>(m.indices.size());
      AppendGridIndices(m.indices, 0, d.columns, i0, i1, j0, j1);
      part.indexCount = static_cast<uint32_t>(m.indices.size()) - part.firstIndex;
      part.boundsMin = part.boundsMax =
          m.vertices[static_cast<size_t>(j0) * d.columns + i0].position;
      // Both ends are included, because the last cells of a tile also use the vertices on its far
      // edge.
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
          const Vec3& p = m.vertices[static_cast<size_t>(j) * d.columns + i].position;
          part.boundsMin = glm::min(part.boundsMin, p);
          part.boundsMax = glm::max(part.boundsMax, p);
        }
      }
      m.parts.push_back(part);
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshData::RoadStrip(std::span<const RoadPoint> points, float uvLength) {
  MeshData m;
  if (points.size() < 2) return m;
  if (uvLength <= 0.0f) uvLength = 1.0f;
  const size_t n = points.size();
  m.vertices.reserve(n * 2);
  Vec3 lastRight(1, 0, 0);
  Vec3 lastTangent(0, 0, 1);
  float length = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point runs from the previous point to the next, which splits a bend
    // evenly between its two segments when they are equally long. The end points have one
    // neighbour and use themselves for the other.
    const Vec3 prev = points[i == 0 ? 0 : i - 1].centre;
    const Vec3 next = points[i + 1 < n ? i + 1 : i].centre;
    Vec3 tangent = next - prev;
    // Coinciding neighbours give no direction, and normalising a zero vector would produce NaNs,
    // so the previous tangent is reused; for the first point that is +Z.
    if (glm::length(tangent) < 1e-6f) tangent = lastTangent;
    tangent = glm::normalize(tangent);
    // Travel along +Z gives right = +X and, from the cross product below, up = +Y.
    Vec3 right = glm::cross(Vec3(0, 1, 0), tangent);
    // A vertical step has no sideways direction of its own: keep the previous one.
    right = glm::length(right) < 1e-6f ? lastRight : glm::normalize(right);
    Vec3 up = glm::normalize(glm::cross(tangent, right));
    const Quat bank = glm::angleAxis(glm::radians(points[i].bankDegrees), tangent);
    right = bank * right;
    up = bank * up;
    lastRight = right;
    lastTangent = tangent;
    // The distance is measured along the centre line, slopes included, so the texture keeps its
    // scale however the points are spaced. Steps of 3 and 4 with uvLength 2 give v = 0, 1.5, 3.5.
    if (i > 0) length += glm::distance(points[i].centre, points[i - 1].centre);
    const float v = length / uvLength;
    const Vec3 half = right * (points[i].width * 0.5f);
    m.vertices.push_back({points[i].centre - half, up, {0.0f, v}});
    m.vertices.push_back({points[i].centre + half, up, {1.0f, v}});
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // Point i owns vertices 2i (left) and 2i + 1 (right), so segment 1 joins 2 and 3 to 4 and 5.
    // Left, next left, right is the order that faces up.
    const uint32_t l0 = static_cast<uint32_t>(i * 2), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    m.indices.insert(m.indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  m.ComputeBounds();
  return m;
}

}  // namespace eng::gl
