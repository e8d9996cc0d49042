#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/gl/MeshData.h"

namespace eng::gl {
namespace {

// Every index in range, every normal of unit length, and every triangle wound so that its
// geometric normal agrees with its vertex normals: the renderer culls the other side.
void ExpectWellFormed(const MeshData& m, const std::string& name) {
  ASSERT_FALSE(m.vertices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
  }
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
    ASSERT_LT(std::max({ia, ib, ic}), m.vertices.size()) << name;
    const Vertex &a = m.vertices[ia], &b = m.vertices[ib], &c = m.vertices[ic];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 1e-8f) << name << ": degenerate triangle " << t / 3;
    const Vec3 avg = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, avg), 0.0f) << name << ": triangle " << t / 3 << " faces inwards";
  }
}

struct PrimitiveCase {
  std::string name;
  std::function<MeshData()> make;
  size_t vertices;
  size_t indices;
  Vec3 boundsMin;
  Vec3 boundsMax;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, CountsBoundsNormalsAndWinding) {
  const PrimitiveCase& p = GetParam();
  const MeshData m = p.make();
  EXPECT_EQ(m.vertices.size(), p.vertices);
  EXPECT_EQ(m.indices.size(), p.indices);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m.boundsMin[k], p.boundsMin[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(m.boundsMax[k], p.boundsMax[k], 1e-4f) << "axis " << k;
  }
  ExpectWellFormed(m, p.name);
}

const Vec3 kUnitMin(-0.5f), kUnitMax(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box", [] { return MeshData::Box(); }, 24, 36, kUnitMin, kUnitMax},
        // Side: two rings of 25 (seam doubled); caps: centre + 25 each. 16 side quads + 2×16 cap
        // fans.
        PrimitiveCase{"cylinder", [] { return MeshData::Cylinder(16); }, 2 * 17 + 2 * 18,
                      16 * 6 + 2 * 16 * 3, kUnitMin, kUnitMax},
        // 9 rows of 17; pole bands have one triangle per cell.
        PrimitiveCase{"sphere", [] { return MeshData::Sphere(16, 8); }, 9 * 17, 16 * 6 * 7,
                      Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, 0.5f, 0.5f)},
        PrimitiveCase{"plane", [] { return MeshData::Plane(4); }, 25, 4 * 4 * 6,
                      Vec3(-0.5f, 0.0f, -0.5f), Vec3(0.5f, 0.0f, 0.5f)},
        // Two half spheres of 5 rows each (the equator doubled for the straight part).
        PrimitiveCase{"capsule", [] { return MeshData::Capsule(16, 8); }, 10 * 17, 16 * 6 * 8,
                      Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f)}),
    [](const auto& info) { return info.param.name; });

TEST(MeshDataTest, CapsuleSidesAreStraightBetweenItsHalfSpheres) {
  const MeshData m = MeshData::Capsule(16, 8);
  int onBody = 0;
  for (const Vertex& v : m.vertices) {
    if (std::abs(v.position.y) <= 0.5f + 1e-5f &&
        std::abs(glm::length(Vec2(v.position.x, v.position.z)) - 0.5f) < 1e-4f) {
      EXPECT_NEAR(v.normal.y, 0.0f, 1e-5f);
      ++onBody;
    }
  }
  EXPECT_EQ(onBody, 2 * 17);
}

TEST(MeshDataTest, HeightFieldFollowsTheGridAndTiltsNormalsOnASlope) {
  // 4×3 samples rising along +X by one unit per sample, scaled by 2 in height.
  const int cols = 4, rows = 3;
  std::vector<float> heights;
  for (int z = 0; z < rows; ++z) {
    for (int x = 0; x < cols; ++x) heights.push_back(static_cast<float>(x));
  }
  HeightFieldDesc d;
  d.heights = heights;
  d.columns = cols;
  d.rows = rows;
  d.size = Vec3(30.0f, 2.0f, 20.0f);  // 10 m between samples on both axes
  d.uvTiles = Vec2(3.0f, 2.0f);
  const MeshData m = MeshData::HeightField(d);
  ASSERT_EQ(m.vertices.size(), 12u);
  EXPECT_EQ(m.indices.size(), static_cast<size_t>((cols - 1) * (rows - 1) * 6));
  ExpectWellFormed(m, "heightfield");

  const Vertex& last = m.vertices.back();
  EXPECT_NEAR(last.position.x, 30.0f, 1e-4f);
  EXPECT_NEAR(last.position.y, 6.0f, 1e-4f);
  EXPECT_NEAR(last.position.z, 20.0f, 1e-4f);
  EXPECT_NEAR(last.uv.x, 3.0f, 1e-5f);
  EXPECT_NEAR(last.uv.y, 2.0f, 1e-5f);

  // Height rises 2 m per 10 m along +X: normals lean towards -X by atan(0.2), not at all along Z.
  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.x, -0.2f / std::sqrt(1.04f), 1e-4f);
    EXPECT_NEAR(v.normal.z, 0.0f, 1e-5f);
  }
}

TEST(MeshDataTest, HeightFieldTilesCoverEveryTriangleOnce) {
  // 129 × 69 cells: whole tiles plus a strip of leftover cells along each far edge.
  const int cols = 130, rows = 70, tile = MeshData::kHeightFieldTile;
  std::vector<float> heights(cols * rows);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = std::sin(static_cast<float>(i) * 0.37f);
  const MeshData m =
      MeshData::HeightField({heights, cols, rows, Vec3(260.0f, 5.0f, 140.0f), Vec2(1.0f)});
  const auto tiles = [&](int cells) { return static_cast<size_t>((cells + tile - 1) / tile); };
  const auto leftover = [&](int cells) {
    return static_cast<uint32_t>(cells % tile ? cells % tile : tile);
  };
  ASSERT_EQ(m.parts.size(), tiles(cols - 1) * tiles(rows - 1));
  uint32_t next = 0;
  for (const MeshPart& part : m.parts) {
    EXPECT_EQ(part.firstIndex, next) << "parts follow each other";
    next += part.indexCount;
    for (uint32_t k = part.firstIndex; k < part.firstIndex + part.indexCount; ++k) {
      const Vec3& p = m.vertices[m.indices[k]].position;
      for (int axis = 0; axis < 3; ++axis) {
        ASSERT_GE(p[axis], part.boundsMin[axis] - 1e-4f);
        ASSERT_LE(p[axis], part.boundsMax[axis] + 1e-4f);
      }
    }
  }
  EXPECT_EQ(next, m.indices.size());
  EXPECT_EQ(m.parts.front().indexCount, static_cast<uint32_t>(tile * tile * 6));
  EXPECT_EQ(m.parts.back().indexCount, leftover(cols - 1) * leftover(rows - 1) * 6)
      << "the corner tile keeps the leftover cells";
  EXPECT_TRUE(MeshData::Box().parts.empty());
}

TEST(MeshDataTest, FlatHeightFieldNormalsPointUp) {
  const std::vector<float> heights(9, 5.0f);
  const MeshData m = MeshData::HeightField({heights, 3, 3, Vec3(10.0f), Vec2(1.0f)});
  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
  }
}

TEST(MeshDataTest, InvalidHeightFieldsGiveNoMesh) {
  const std::vector<float> few(5, 0.0f);
  EXPECT_TRUE(MeshData::HeightField({few, 3, 3, Vec3(1.0f), Vec2(1.0f)}).vertices.empty());
  EXPECT_TRUE(MeshData::HeightField({few, 1, 5, Vec3(1.0f), Vec2(1.0f)}).vertices.empty());
}

TEST(MeshDataTest, RoadStripHasWidthUvsAlongItsLengthAndBanks) {
  // An L-shaped road: 10 m along +Z, then 10 m along +X, 4 m wide, banked 30° at the end.
  const std::vector<RoadPoint> points = {
      {{0, 0, 0}, 4.0f, 0.0f}, {{0, 0, 10}, 4.0f, 0.0f}, {{10, 0, 10}, 4.0f, 30.0f}};
  const MeshData m = MeshData::RoadStrip(points, 5.0f);
  ASSERT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.indices.size(), 12u);
  ExpectWellFormed(m, "road");

  // First point: travelling +Z, so right is +X and the edges sit 2 m either side.
  EXPECT_NEAR(m.vertices[0].position.x, -2.0f, 1e-4f);
  EXPECT_NEAR(m.vertices[1].position.x, 2.0f, 1e-4f);
  EXPECT_EQ(m.vertices[0].uv.x, 0.0f);
  EXPECT_EQ(m.vertices[1].uv.x, 1.0f);
  EXPECT_NEAR(m.vertices[0].normal.y, 1.0f, 1e-5f);
  // v counts centre-line length in units of uvLength.
  EXPECT_NEAR(m.vertices[2].uv.y, 2.0f, 1e-5f);
  EXPECT_NEAR(m.vertices[4].uv.y, 4.0f, 1e-5f);

  // Last point travels +X (right is -Z); a positive bank raises the right edge by 2·sin 30°.
  const Vertex& left = m.vertices[4];
  const Vertex& right = m.vertices[5];
  EXPECT_NEAR(right.position.y - left.position.y, 2.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(left.position, right.position), 4.0f, 1e-3f);
  EXPECT_LT(right.position.z, left.position.z);
  EXPECT_NEAR(std::acos(right.normal.y), glm::radians(30.0f), 1e-3f);
  // The normal leans away from the raised right edge.
  EXPECT_GT(right.normal.z, 0.0f);
}

TEST(MeshDataTest, RoadStripNeedsTwoPoints) {
  const std::vector<RoadPoint> one = {{{0, 0, 0}, 4.0f, 0.0f}};
  EXPECT_TRUE(MeshData::RoadStrip(one).vertices.empty());
}

}  // namespace
}  // namespace eng::gl
