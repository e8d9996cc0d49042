#pragma once
// Mesh geometry on the CPU: the primitives, height fields and road strips the renderer draws.
// Every triangle's corners a, b, c satisfy cross(b - a, c - a) pointing out of the surface,
// the same side as the vertex normals.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng::gl {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

/// Samples of a height field, row-major: heights[z * columns + x], each scaled by size.y.
struct HeightFieldDesc {
  std::span<const float> heights;
  int columns = 0;  // samples along +X
  int rows = 0;     // samples along +Z
  Vec3 size{1.0f};  // extent along X, height scale, extent along Z; the grid starts at the origin
  Vec2 uvTiles{1.0f};  // texture repeats across the whole field
};

/// One centre point of a road strip.
struct RoadPoint {
  Vec3 centre{0.0f};
  float width = 1.0f;
  float bankDegrees = 0.0f;  // roll about the direction of travel; positive raises the right edge
};

/// A run of indices with its own bounds, culled on its own (the tiles of a large terrain).
struct MeshPart {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
  std::vector<MeshPart> parts;  // empty: the mesh is culled as a whole

  /// Recomputes boundsMin/boundsMax from the vertices.
  void ComputeBounds();

  /// Cube of edge 1 centred on the origin, 4 vertices per face.
  static MeshData Box();
  /// Upright cylinder of diameter 1 and height 1 centred on the origin, with caps.
  static MeshData Cylinder(int segments = 24);
  /// Sphere of diameter 1 centred on the origin.
  static MeshData Sphere(int segments = 24, int rings = 16);
  /// Square of side 1 in the XZ plane facing +Y, split into subdivisions² cells.
  static MeshData Plane(int subdivisions = 1);
  /// Upright capsule of diameter 1 and total height 2 (a unit cylinder between two half spheres).
  static MeshData Capsule(int segments = 24, int rings = 16);
  /// Grid of heights with smooth normals, in parts of at most kHeightFieldTile² cells so what is
  /// off screen is not drawn; empty when the description is not a valid grid.
  static MeshData HeightField(const HeightFieldDesc& desc);
  static constexpr int kHeightFieldTile = 16;
  /// Strip along a polyline of centre points; u runs 0 (left) to 1 (right), v is length / uvLength.
  static MeshData RoadStrip(std::span<const RoadPoint> points, float uvLength = 1.0f);
};

}  // namespace eng::gl
