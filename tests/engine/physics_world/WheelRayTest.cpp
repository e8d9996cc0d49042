// The wheels' ray query against the world's general ray test: the same body, point and normal on
// a table of rays over a hand-sized height field, a flat slab and a tipped ramp, with the heights
// worked out by hand; its filters; and long slanted rays over a fine field.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/engine/physics_world/PhysicsTestScenes.h"

namespace {

using namespace physics_test;

// Two by two cells of 10 m, sample (column, row) at world (10 column, h, 10 row):
//   row 0: 0 2 4
//   row 1: 1 5 9
//   row 2: 0 0 0
// Bullet splits each cell along the diagonal from (column + 1, row) to (column, row + 1), so
// cell (0, 0) is the plane h = 0.2 x + 0.1 z below that diagonal and h = 5 - 0.4 (10 - x) -
// 0.3 (10 - z) above it (a bilinear read would give 3.16 at (8, 6), not 3.0).
class WheelRayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    HeightFieldData h;
    h.columns = h.rows = 3;
    h.heights = {0, 2, 4, 1, 5, 9, 0, 0, 0};
    h.scale = {10, 1, 10};
    BodyDef field;
    field.shape = ShapeDef::HeightField(h);
    ground = world.CreateBody(field);

    BodyDef slab;  // a road segment: top at 3.5 over x 3..7, z 10..20, above the ground there
    slab.shape = ShapeDef::Box({2, 0.5f, 5});
    slab.position = {5, 3, 15};
    road = world.CreateBody(slab);

    BodyDef tipped;  // a ramp turned 36.87 degrees about +z: top face normal (-0.6, 0.8, 0)
    tipped.shape = ShapeDef::Box({2, 0.5f, 2});
    tipped.position = {25, 3, 25};
    tipped.rotation = glm::angleAxis(std::atan2(0.6f, 0.8f), Vec3(0, 0, 1));
    ramp = world.CreateBody(tipped);

    BodyDef gate;  // a checkpoint volume over cell (1, 0): wheels roll through it
    gate.shape = ShapeDef::Box({3, 3, 3});
    gate.position = {15, 4, 2};
    gate.isTrigger = true;
    world.CreateBody(gate);

    BodyDef truck;  // a vehicle body of two boxes, off the grid: bed top 1.5, cab top 2.15 over z 5.3..7.15
    truck.shape = ShapeDef::Compound({{ShapeDef::Box({1, 0.5f, 2}), {0, 1, 0}}, {ShapeDef::Box({1, 0.65f, 0.95f}), {0, 1.5f, 1.25f}}});
    truck.position = {25, 0, 5};
    body = world.CreateBody(truck);

    BodyDef car = DynamicBox({-50, 10, -50}, {1, 0.5f, 2});
    car.gravity = false;
    chassis = world.CreateBody(car);
    ASSERT_TRUE(ground && road && ramp && body && chassis);
  }

  // The world's own test with the filters a wheel uses.
  std::optional<RayHit> WorldRay(const Vec3& from, const Vec3& to) const {
    RayFilter f;
    f.ignore = chassis;
    return world.RayCast(from, to - from, glm::length(to - from), f);
  }

  PhysicsWorld world;
  BodyId ground, road, ramp, body, chassis;
};

TEST_F(WheelRayScene, StraightDownRaysFindTheSurfaceTheWorldTestFinds) {
  struct Case {
    const char* what;
    float x, z;
    float height;  // expected hit height; NaN for no hit
    Vec3 normal;
    int body;  // 0 ground, 1 road, 2 ramp, 3 truck body
  };
  const float miss = std::nanf("");
  const Case cases[] = {
      {"lower triangle of a sloped cell", 2, 3, 0.7f, {-0.19518f, 0.97590f, -0.09759f}, 0},
      {"upper triangle of a warped cell", 8, 6, 3.0f, {-0.35777f, 0.89443f, -0.26833f}, 0},
      {"through a trigger onto the next cell", 15, 2, 3.6f, {-0.18814f, 0.94072f, -0.28222f}, 0},
      {"on a grid sample", 10, 10, 5.0f, {}, 0},
      {"falling to the last row", 12, 19, 0.9f, {0, 0.74329f, 0.66896f}, 0},
      {"road slab above the ground", 5, 12, 3.5f, {0, 1, 0}, 1},
      {"tipped ramp", 26, 25, 4.375f, {-0.6f, 0.8f, 0}, 2},
      {"truck bed", 25, 4, 1.5f, {0, 1, 0}, 3},
      {"truck cab", 25.5f, 6.5f, 2.15f, {0, 1, 0}, 3},
      {"off the grid", -5, 5, miss, {}, 0},
      {"past the far corner", 21, 21, miss, {}, 0},
  };
  const BodyId bodies[] = {ground, road, ramp, body};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 from{c.x, 12, c.z}, to{c.x, -2, c.z};
    const std::optional<RayHit> wheel = world.WheelRayCast(chassis, from, to);
    const std::optional<RayHit> general = WorldRay(from, to);
    if (std::isnan(c.height)) {
      EXPECT_FALSE(wheel);
      EXPECT_FALSE(general);
      continue;
    }
    ASSERT_TRUE(wheel && general);
    EXPECT_EQ(wheel->body, bodies[c.body]);
    EXPECT_EQ(general->body, bodies[c.body]);
    EXPECT_NEAR(wheel->point.y, c.height, 1e-3f);
    EXPECT_NEAR(general->point.y, c.height, 1e-3f);
    EXPECT_NEAR(wheel->distance, 12 - c.height, 1e-3f);
    if (glm::length(c.normal) > 0) {
      EXPECT_NEAR(glm::length(wheel->normal - c.normal), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::length(general->normal - c.normal), 0.0f, 1e-4f);
    }
  }
}

TEST_F(WheelRayScene, LeavesOutItsChassisAndLayersTheChassisDoesNotMeet) {
  // Straight down through the chassis itself: the ground below it is what the wheel sees.
  BodyDef flat;
  flat.shape = ShapeDef::Box({5, 0.5f, 5});
  flat.position = {-50, 0, -50};
  const BodyId below = world.CreateBody(flat);
  std::optional<RayHit> hit = world.WheelRayCast(chassis, {-50, 12, -50}, {-50, -2, -50});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, below);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);

  // A slab on a layer outside the chassis' mask is passed through; the world test (all layers) hits it.
  BodyDef other = flat;
  other.position = {-50, 3, -50};
  other.layer = 5;
  const BodyId ghost = world.CreateBody(other);
  BodyDef masked = DynamicBox({-80, 10, -80});
  masked.mask = ~(1u << 5);
  const BodyId picky = world.CreateBody(masked);
  hit = world.WheelRayCast(picky, {-50, 8, -50}, {-50, -2, -50});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, below);
  std::optional<RayHit> all = WorldRay({-50, 8, -50}, {-50, -2, -50});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->body, ghost);

  EXPECT_FALSE(world.WheelRayCast(BodyId{}, {0, 12, 0}, {0, -2, 0})) << "no chassis, no ray";
}

// Slanted rays over a field of 1 m cells placed off its body's origin (a compound of one, as
// the game's ground is), long enough to cross many cells, from a start inside a box too: what
// the wheel query answers itself and what it hands back to Bullet agree with the world test.
TEST_F(WheelRayScene, SlantedAndLongRaysAgreeWithTheWorldTest) {
  HeightFieldData h;
  h.columns = h.rows = 41;
  for (int r = 0; r < h.rows; ++r)
    for (int c = 0; c < h.columns; ++c) h.heights.push_back(1.5f * std::sin(0.4f * float(c)) * std::cos(0.3f * float(r)));
  h.scale = {1, 1, 1};
  BodyDef fine;
  fine.shape = ShapeDef::Compound({{ShapeDef::HeightField(h), {-20, 0, -20}}});
  fine.position = {120, 0, 20};
  const BodyId field = world.CreateBody(fine);
  BodyDef block;
  block.shape = ShapeDef::Box({1, 1, 1});
  block.position = {130, 1, 30};
  const BodyId box = world.CreateBody(block);
  ASSERT_TRUE(field && box);
  EXPECT_NEAR(glm::length(world.GetPose(field).position - Vec3(120, 0, 20)), 0.0f, 1e-5f);
  // Sample (10, 10) sits at (110, 1.5 sin 4 cos 3, 10).
  const std::optional<RayHit> sample = world.WheelRayCast(chassis, {110, 5, 10}, {110, -5, 10});
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->body, field);
  EXPECT_NEAR(sample->point.y, 1.1238f, 1e-3f);

  struct Ray {
    Vec3 from, to;
  };
  const Ray rays[] = {
      {{103, 5, 4}, {105, -3, 7}},      // a short slant, a few cells
      {{101, 4, 1}, {139, -2, 39}},     // corner to corner, dozens of cells
      {{110, 1.2f, 20}, {125, 1.2f, 21}},  // level, into a crest
      {{139, 6, 2}, {101, -4, 35}},     // long, against the grid's directions
      {{130, 1.5f, 30}, {131, -3, 30.5f}},  // starting inside the box
      {{126, 3, 28}, {134, -1, 32}},    // through the box's side
  };
  for (const Ray& r : rays) {
    SCOPED_TRACE(testing::Message() << "from " << r.from.x << "," << r.from.y << "," << r.from.z);
    const std::optional<RayHit> wheel = world.WheelRayCast(chassis, r.from, r.to);
    const std::optional<RayHit> general = WorldRay(r.from, r.to);
    ASSERT_EQ(bool(wheel), bool(general));
    if (!wheel) continue;
    EXPECT_EQ(wheel->body, general->body);
    EXPECT_NEAR(glm::length(wheel->point - general->point), 0.0f, 2e-3f);
    EXPECT_NEAR(glm::length(wheel->normal - general->normal), 0.0f, 1e-3f);
  }
}

}  // namespace
