#pragma once
// Small worlds and measurements shared by the physics tests.
#include <cmath>
#include <vector>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace physics_test {

using namespace eng;
using namespace eng::phys;

/// A static slab whose top face is at y = top, reaching halfSize metres each way.
inline BodyDef Ground(float top = 0.0f, float halfSize = 500.0f) {
  BodyDef d;
  d.shape = ShapeDef::Box({halfSize, 0.5f, halfSize});
  d.position = {0.0f, top - 0.5f, 0.0f};
  return d;
}

/// Flat terrain from (-half, 0, -half) to (half, 0, half) in cells of `cell` metres. A box
/// kilometres across makes poor wheel ground: Bullet's ray test on it is off by centimetres.
inline BodyDef FlatTerrain(float half, float cell) {
  HeightFieldData h;
  h.columns = h.rows = int(2 * half / cell) + 1;
  h.heights.assign(size_t(h.columns) * size_t(h.rows), 0.0f);
  h.scale = {cell, 1.0f, cell};
  BodyDef d;
  d.shape = ShapeDef::HeightField(h);
  d.position = {-half, 0.0f, -half};
  return d;
}

inline BodyDef DynamicBody(const ShapeDef& shape, const Vec3& position) {
  BodyDef d;
  d.type = BodyType::Dynamic;
  d.shape = shape;
  d.position = position;
  return d;
}

inline BodyDef DynamicBox(const Vec3& position, const Vec3& half = Vec3(0.5f)) {
  return DynamicBody(ShapeDef::Box(half), position);
}

struct StepEvent {
  int step;
  ContactEvent event;
};

/// Runs n fixed steps and returns every event with the step (from 1) that produced it.
inline std::vector<StepEvent> StepFor(PhysicsWorld& world, int n) {
  std::vector<StepEvent> out;
  for (int i = 1; i <= n; ++i) {
    world.Step(PhysicsWorld::kFixedStep);
    for (const ContactEvent& e : world.Events()) out.push_back({i, e});
  }
  return out;
}

inline int Count(const std::vector<StepEvent>& events, ContactEventType type) {
  int n = 0;
  for (const StepEvent& e : events) n += e.event.type == type;
  return n;
}

/// Angle in degrees between the body's up axis and world up.
inline float TiltDegrees(const Quat& q) {
  Vec3 up = q * Vec3(0, 1, 0);
  return glm::degrees(std::acos(glm::clamp(up.y, -1.0f, 1.0f)));
}

}  // namespace physics_test
