/*
 * Produces the points and triangles of a mesh collider, either from a primitive or from stored
 * arrays, and turns them into a hull or a triangle mesh. MeshData is the one source of geometry:
 * BuildShape calls it, scales the points and hands them on. ShapeHash never looks at the arrays,
 * so stored geometry has to change through SetMesh, which raises the version the hash reads. The
 * helpers append with one winding, counter-clockwise seen from outside.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"

namespace eng {

using namespace physics_detail;

namespace {

constexpr float kPi = 3.14159265358979f;

void Quad(std::vector<uint32_t>& idx, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // The quad is split along a-c, and both halves keep the winding of a, b, c, d.
  idx.insert(idx.end(), {a, b, c, a, c, d});
}

// A ring-and-pole solid of revolution about Y: `profile` gives (radius, y) from the bottom pole up.
void Lathe(const std::vector<Vec2>& profile, int segments, std::vector<Vec3>& pts, std::vector<uint32_t>& idx) {
  // Indices start after the points already present, so the solid can be appended to others.
  const uint32_t base = uint32_t(pts.size());
  for (const Vec2& p : profile)
    for (int s = 0; s < segments; ++s) {
      const float a = 2.0f * kPi * float(s) / float(segments);
      pts.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
    }
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      // No seam vertex is duplicated, so the last segment wraps to the first: with 12 segments, s
      // = 11 joins vertex 0.
      const uint32_t s1 = uint32_t((s + 1) % segments);
      const uint32_t r0 = base + uint32_t(r * segments), r1 = base + uint32_t((r + 1) * segments);
      Quad(idx, r0 + uint32_t(s), r1 + uint32_t(s), r1 + s1, r0 + s1);
    }
  // Caps: fans over the first and last rings (a pole ring of radius 0 gives empty triangles, skipped).
  auto cap = [&](size_t ring, bool top) {
    // Only the cap is skipped at a pole; each side quad beside it still carries one triangle of
    // practically no area.
    if (profile[ring].x <= 0) return;
    const uint32_t r0 = base + uint32_t(ring * segments);
    // The fan starts from the ring's first vertex and gives segments - 2 triangles, 14 for a
    // 16-sided cylinder.
    for (int s = 1; s + 1 < segments; ++s) {
      // The top cap runs the other way round so that it faces up while the bottom one faces down.
      if (top) idx.insert(idx.end(), {r0, r0 + uint32_t(s + 1), r0 + uint32_t(s)});
      else idx.insert(idx.end(), {r0, r0 + uint32_t(s), r0 + uint32_t(s + 1)});
    }
  };
  cap(0, false);
  cap(profile.size() - 1, true);
}

}  // namespace

// Both arrays come by value, so the property setters can pass this collider's own array back in
// before it is replaced.
void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  primitive = ColliderPrimitive::Custom;
  ++meshVersion_;
  // Without this call a live body's key is not compared after the write, and the old shape could
  // stay.
  FieldsChanged();
}

void MeshCollider::MeshData(std::vector<Vec3>& pts, std::vector<uint32_t>& idx) const {
  pts.clear();
  idx.clear();
  const Vec3 h = glm::abs(size) * 0.5f;
  switch (primitive) {
    case ColliderPrimitive::Custom:
      pts = vertices_;
      // One or two leftover indices at the end are ignored: 7 indices give 2 triangles.
      for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        const int n = int(pts.size());
        // Triangles with an index out of range are dropped one by one, which matters while
        // vertices and triangles are being set separately and do not yet match.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        idx.insert(idx.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
      }
      break;
    case ColliderPrimitive::Box:
      // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (+x, -y, +z). The
      // quads below rely on this numbering.
      for (int i = 0; i < 8; ++i) pts.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
      Quad(idx, 0, 2, 3, 1);  // -z
      Quad(idx, 4, 5, 7, 6);  // +z
      Quad(idx, 0, 4, 6, 2);  // -x
      Quad(idx, 1, 3, 7, 5);  // +x
      Quad(idx, 0, 1, 5, 4);  // -y
      Quad(idx, 2, 6, 7, 3);  // +y
      break;
    case ColliderPrimitive::Plane:
      pts = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
      // A single sheet whose winding faces +y.
      Quad(idx, 0, 3, 2, 1);
      break;
    case ColliderPrimitive::Sphere: {
      const float r = std::abs(size.x) * 0.5f;
      std::vector<Vec2> profile;
      const int rings = 8;
      // Nine rings, 22.5 degrees apart, run from pole to pole.
      for (int i = 0; i <= rings; ++i) {
        const float a = -0.5f * kPi + kPi * float(i) / float(rings);
        profile.push_back({r * std::cos(a), r * std::sin(a)});
      }
      Lathe(profile, 12, pts, idx);
      break;
    }
    case ColliderPrimitive::Cylinder: {
      const float r = std::abs(size.x) * 0.5f;
      Lathe({{r, -h.y}, {r, h.y}}, 16, pts, idx);
      break;
    }
    case ColliderPrimitive::Capsule: {
      const float r = std::abs(size.x) * 0.5f;
      // The straight part is what remains between the caps: size x 1 and y 2 give r 0.5 and half
      // 0.5. A height below the diameter leaves a sphere.
      const float half = std::max(h.y - r, 0.0f);
      std::vector<Vec2> profile;
      const int rings = 4;
      for (int i = 0; i <= rings; ++i) {
        const float a = -0.5f * kPi + 0.5f * kPi * float(i) / float(rings);
        profile.push_back({r * std::cos(a), -half + r * std::sin(a)});
      }
      // The equator ring appears in both halves, and the band between the two copies is the
      // cylinder wall.
      for (int i = 0; i <= rings; ++i) {
        const float a = 0.5f * kPi * float(i) / float(rings);
        profile.push_back({r * std::cos(a), half + r * std::sin(a)});
      }
      Lathe(profile, 12, pts, idx);
      break;
    }
  }
}

phys::ShapeDef MeshCollider::BuildShape(const Vec3& scale) const {
  std::vector<Vec3> pts;
  std::vector<uint32_t> idx;
  MeshData(pts, idx);
  // Scale is baked into the points here, while center is left to ShapeOffset.
  for (Vec3& p : pts) p *= scale;
  if (convex) return phys::ShapeDef::ConvexHull(std::move(pts));
  return phys::ShapeDef::TriangleMesh(std::move(pts), std::move(idx));
}

uint64_t MeshCollider::ShapeHash() const {
  uint64_t h = Mix(Mix(Mix(kHashSeed, convex), primitive), size);
  // The version stands for the contents of both arrays, which keeps the hash cheap for large
  // meshes.
  return Mix(Mix(h, meshVersion_), center);
}

float MeshCollider::LocalDistance(const Vec3& local) const {
  // The bounds stand in for the mesh: this only chooses among the colliders of one body.
  Vec3 lo(0.0f), hi(0.0f);
  if (primitive == ColliderPrimitive::Custom) {
    // Starting at the first vertex keeps the origin out of the bounds of a mesh that lies away
    // from it.
    if (!vertices_.empty()) lo = hi = vertices_[0];
    for (const Vec3& v : vertices_) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  } else {
    hi = glm::abs(size) * 0.5f;
    lo = -hi;
    if (primitive == ColliderPrimitive::Plane) lo.y = hi.y = 0;
  }
  const Vec3 p = local - center;
  // On each axis the larger term is the overshoot, clamped to 0 inside: bounds -0.5..0.5 and p.x 2
  // give max(-2.5, 1.5) = 1.5.
  const Vec3 q = glm::max(glm::max(lo - p, p - hi), Vec3(0.0f));
  return glm::length(q);
}

bool MeshCollider::HasShape(std::string& why) const {
  if (primitive != ColliderPrimitive::Custom) return true;
  // A hull needs points and ignores triangles, so each mode checks its own array; on false the
  // body is built without this collider.
  if (convex ? vertices_.size() < 4 : triangles_.size() < 3) {
    why = convex ? "a convex mesh needs at least 4 vertices" : "a mesh needs at least one triangle";
    return false;
  }
  return true;
}

void MeshCollider::reflect(Registry& r) {
  r.Enum<ColliderPrimitive>("ColliderPrimitive", {{"custom", ColliderPrimitive::Custom},
                                                  {"box", ColliderPrimitive::Box},
                                                  {"plane", ColliderPrimitive::Plane},
                                                  {"sphere", ColliderPrimitive::Sphere},
                                                  {"cylinder", ColliderPrimitive::Cylinder},
                                                  {"capsule", ColliderPrimitive::Capsule}});
  using M = MeshCollider;
  using Self = MeshCollider;
  // Writing vertices or triangles goes through SetMesh, so either one also switches primitive to
  // Custom.
  r.Component<Self>("MeshCollider")
      .Base<Collider>()
      TRUCK_FIELDS(convex, primitive, size)
      .Property<std::vector<Vec3>>(
          "vertices", [](const M& m) { return m.vertices_; },
          [](M& m, const std::vector<Vec3>& v) { m.SetMesh(v, m.triangles_); })
      .Property<std::vector<int>>(
          "triangles", [](const M& m) { return m.triangles_; },
          [](M& m, const std::vector<int>& t) { m.SetMesh(m.vertices_, t); });
}

TRUCK_REFLECT(MeshCollider);

}  // namespace eng
