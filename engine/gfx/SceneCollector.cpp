/*
 * Turns the active and persistent scenes into mesh draws for the frame. Collect resets the
 * per-frame results, walks both object trees depth first and passes each enabled component, by
 * type, to the step that appends its draws or notes it as sky or light. The mesh and sprite steps
 * take the renderer's entry from last frame's table and work out again only what changed; mesh
 * entries nobody took are then released and the tables swapped. Generated meshes are shared
 * through the renderer's mesh cache under keys made from the shape, and a use count per mesh
 * decides when one is removed.
 */
#include "engine/gfx/SceneCollector.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sky.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/MeshData.h"

namespace eng {

namespace {

// Ground and road textures repeat every this many metres of a height field.
constexpr float kTerrainTextureTile = 10.0f;

// With a type from the registry this is one pointer comparison per component, and only that exact
// type matches. Without one it falls back to dynamic_cast, which also accepts derived classes.
template <class T>
const T* As(const Component& c, const TypeInfo* type) {
  if (type) return c.type() == type ? static_cast<const T*>(&c) : nullptr;
  return dynamic_cast<const T*>(&c);
}

// One step of a 64-bit FNV-1a hash: pass the result back in as h to chain several fields. It reads
// raw bytes, so 0.0f and -0.0f hash differently although they compare equal.
uint64_t Fnv(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Equal shapes get equal keys, so a scene loaded again (or two identical road pieces) shares one mesh.
std::string ShapeKey(const MeshShape& s) {
  uint64_t h = 14695981039346656037ull;
  h = Fnv(h, &s.kind, sizeof s.kind);
  h = Fnv(h, &s.size, sizeof s.size);
  // Only the fields that shape this kind go into the key; a leftover road width on a height field
  // must not keep two equal fields from sharing a mesh.
  if (s.kind == MeshKind::Heightfield) {
    h = Fnv(h, &s.columns, sizeof s.columns);
    h = Fnv(h, &s.rows, sizeof s.rows);
    h = Fnv(h, s.heights.data(), s.heights.size() * sizeof(float));
  } else {
    h = Fnv(h, &s.width, sizeof s.width);
    h = Fnv(h, &s.textureLength, sizeof s.textureLength);
    h = Fnv(h, s.points.data(), s.points.size() * sizeof(Vec3));
  }
  char key[48];
  std::snprintf(key, sizeof key, "%s/%016llx", s.kind == MeshKind::Heightfield ? "heightfield" : "road",
                static_cast<unsigned long long>(h));
  return key;
}

// The primitive capsule is one diameter wide and two tall; other proportions stretch only its
// straight part, so the ends stay round.
gl::MeshData CapsuleMesh(float heightOverDiameter) {
  gl::MeshData m = gl::MeshData::Capsule();
  // For a ratio of 3, half is 1: the pole at y = 1 moves to 1.5 and the seam at 0.5 moves to 1,
  // giving a height of 3 diameters. A ratio of 1 makes half 0 and leaves a sphere; below that the
  // ends would cross, so the caller clamps.
  const float half = (heightOverDiameter - 1.0f) * 0.5f;  // half the straight part, in diameters
  for (gl::Vertex& v : m.vertices) {
    float& y = v.position.y;
    if (y > 0.5f) {
      y = y - 0.5f + half;
    } else if (y < -0.5f) {
      y = y + 0.5f - half;
    } else {
      y *= 2.0f * half;
    }
  }
  // The ends have moved, so the bounds of the stock capsule no longer fit.
  m.ComputeBounds();
  return m;
}

// A model mesh's primitives as one vertex array; a primitive without normals gets its faces' normals
// summed per corner.
gl::MeshData ModelMesh(const Model::Mesh& mesh) {
  gl::MeshData out;
  for (const Model::Primitive& p : mesh.primitives) {
    // Indices count from the start of their own primitive. If 24 vertices are already in the
    // array, index 3 of this primitive becomes 27.
    const auto base = uint32_t(out.vertices.size());
    const size_t first = out.vertices.size();
    for (size_t i = 0; i < p.positions.size(); ++i) {
      gl::Vertex v;
      v.position = p.positions[i];
      v.normal = p.normals.empty() ? Vec3(0.0f) : p.normals[i];
      out.vertices.push_back(v);
    }
    for (uint32_t i : p.indices) out.indices.push_back(base + i);
    if (!p.normals.empty()) continue;
    for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
      gl::Vertex* c[3] = {&out.vertices[first + p.indices[t]], &out.vertices[first + p.indices[t + 1]],
                          &out.vertices[first + p.indices[t + 2]]};
      // The cross product is left at its full length, twice the triangle's area, so larger faces
      // weigh more in a shared corner's normal.
      const Vec3 n = glm::cross(c[1]->position - c[0]->position, c[2]->position - c[0]->position);
      for (gl::Vertex* v : c) v->normal += n;
    }
    for (size_t i = first; i < out.vertices.size(); ++i) {
      // A corner used by no triangle, or only by triangles without area, has a zero sum; it gets
      // straight up instead of a division by zero.
      const float len = glm::length(out.vertices[i].normal);
      out.vertices[i].normal = len > 0.0f ? out.vertices[i].normal / len : Vec3(0, 1, 0);
    }
  }
  out.ComputeBounds();
  return out;
}

}  // namespace

template <class Entry>
void SceneCollector::Table<Entry>::Begin() {
  next.clear();
  cursor = 0;
  indexed = false;
}

// Moves the entry for this id from last frame's table into this frame's, or starts a fresh one.
// The reference points into `next`, so a later Take may invalidate it when the vector grows.
template <class Entry>
Entry& SceneCollector::Table<Entry>::Take(uint64_t id) {
  size_t at = current.size();
  if (cursor < current.size() && current[cursor].id == id) {
    at = cursor;
  } else {
    // Built at most once per frame, on the first id that is not at the cursor. Later takes do not
    // update it, so a hit counts only while the slot still holds that id.
    if (!indexed) {
      index.clear();
      for (size_t i = 0; i < current.size(); ++i)
        if (current[i].id) index[current[i].id] = uint32_t(i);
      indexed = true;
    }
    if (auto it = index.find(id); it != index.end() && current[it->second].id == id) at = it->second;
  }
  // A new id leaves the cursor alone, so the old entries after an inserted object still match in
  // order.
  if (at == current.size()) {
    next.emplace_back();
    next.back().id = id;
    return next.back();
  }
  next.push_back(std::move(current[at]));
  // Clearing the id keeps Collect from releasing the mesh that has just moved on. The cursor
  // resumes after the slot found: if A B C D loses B, C goes through the index and D matches at
  // the cursor again.
  current[at].id = 0;
  cursor = at + 1;
  return next.back();
}

// The plane is looked up once here because each sprite and particle quad draws with it.
SceneCollector::SceneCollector(gl::Renderer& renderer, ContentTextures& textures)
    : renderer_(renderer), textures_(textures), plane_(renderer.Meshes().Find("plane")) {}

SceneCollector::~SceneCollector() = default;

void SceneCollector::Collect(Engine& engine, const CameraView& camera, FrameDrawList& out) {
  // Needs its own flag, since a lookup may give null; As then uses dynamic_cast for that type.
  if (!typesResolved_) {
    const Registry& registry = Registry::Get();
    meshType_ = registry.Find<MeshRenderer>();
    spriteType_ = registry.Find<SpriteRenderer>();
    skyType_ = registry.Find<Sky>();
    lightType_ = registry.Find<Light>();
    particleType_ = registry.Find<ParticleEmitter>();
    typesResolved_ = true;
  }
  cameraRight_ = camera.rotation * Vec3(1, 0, 0);
  cameraUp_ = camera.rotation * Vec3(0, 1, 0);
  cameraForward_ = camera.rotation * Vec3(0, 0, 1);
  // These point at components of the scenes just walked, so each walk starts them afresh rather
  // than keep pointers to objects that may be gone.
  sky_ = nullptr;
  light_ = nullptr;
  spots_.clear();
  stats_ = CollectStats{};
  meshes_.Begin();
  sprites_.Begin();
  // The active scene goes first, so its sky and directional light win over those of persistent
  // objects.
  for (const GameObject* root : engine.ActiveScene().roots()) Walk(*root, out);
  for (const GameObject* root : engine.PersistentScene().roots()) Walk(*root, out);
  // Renderers not met this time are gone or hidden; their generated meshes may go with them.
  for (MeshEntry& e : meshes_.current)
    if (e.id) Release(e);
  // Must follow the release loop, which relies on `current` still holding last frame's entries.
  // The old ones stay in `next` until Begin clears them.
  std::swap(meshes_.current, meshes_.next);
  std::swap(sprites_.current, sprites_.next);
}

void SceneCollector::Walk(const GameObject& o, FrameDrawList& out) {
  // Returning here drops the whole subtree, as children of an inactive object are not visited.
  if (!o.activeInHierarchy()) return;
  for (const auto& owned : o.components()) {
    const Component& c = *owned;
    if (!c.enabled()) continue;
    if (const auto* r = As<MeshRenderer>(c, meshType_)) {
      AddMesh(*r, out);
    } else if (const auto* s = As<SpriteRenderer>(c, spriteType_)) {
      AddSprite(*s, out);
    } else if (const auto* sky = As<Sky>(c, skyType_)) {
      if (!sky_) sky_ = const_cast<Sky*>(sky);
    } else if (const auto* light = As<Light>(c, lightType_)) {
      if (!light_ && light->type == LightType::Directional) light_ = const_cast<Light*>(light);
      if (light->type == LightType::Spot) spots_.push_back(light);
    } else if (const auto* e = As<ParticleEmitter>(c, particleType_)) {
      AddParticles(*e, out);
    }
  }
  for (const Transform* child : o.transform().children()) Walk(child->gameObject(), out);
}

void SceneCollector::AddParticles(const ParticleEmitter& e, FrameDrawList& out) {
  if (e.particles().empty()) return;
  // Rain streaks stand upright and turn about the vertical only; flakes and puffs face the camera.
  const bool upright = e.kind == ParticleKind::Rain;
  Vec3 right = cameraRight_, up = cameraUp_, normal = -cameraForward_;
  if (upright) {
    // Flattening the view direction keeps streaks vertical when the camera pitches. Looking
    // straight up or down leaves almost no horizontal part to normalize, so +Z stands in.
    Vec3 flat(cameraForward_.x, 0.0f, cameraForward_.z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3(0, 0, 1);
    // A quarter turn of the flat direction: looking along (0, 0, 1) gives (1, 0, 0), the same
    // right as an unrotated camera.
    right = Vec3(flat.z, 0.0f, -flat.x);
    up = Vec3(0, 1, 0);
    normal = -flat;
  }
  gl::Material m;
  m.mainTexture = upright ? 0 : textures_.Resolve("soft");
  m.alphaBlend = true;
  for (const ParticleEmitter::Particle& p : e.particles()) {
    const Vec2 s = e.QuadSize(p);
    MeshDraw& d = out.meshes.emplace_back();
    // The columns are written directly as world axes and position, so the emitter's own transform
    // is not applied here. The plane has no thickness, so its normal needs no scale.
    d.mesh = plane_;
    d.model[0] = Vec4(right * s.x, 0.0f);
    d.model[1] = Vec4(normal, 0.0f);
    d.model[2] = Vec4(up * s.y, 0.0f);
    d.model[3] = Vec4(p.position, 1.0f);
    d.material = m;
    d.material.color = e.ColorOf(p);
    d.castShadows = false;
  }
  stats_.particles += static_cast<int>(e.particles().size());
}

// Compares against the copy kept by Build, looking only at the fields this kind uses. Heights and
// points are compared as bytes, which is exact and lets a NaN equal itself instead of forcing a
// rebuild each frame.
bool SceneCollector::SameShape(const MeshEntry& e, const MeshShape& s) {
  if (!e.built || e.kind != s.kind || e.size != s.size) return false;
  if (s.kind == MeshKind::Heightfield) {
    return e.columns == s.columns && e.rows == s.rows && e.heights.size() == s.heights.size() &&
           std::memcmp(e.heights.data(), s.heights.data(), s.heights.size() * sizeof(float)) == 0;
  }
  if (s.kind == MeshKind::Road) {
    return e.width == s.width && e.textureLength == s.textureLength && e.points.size() == s.points.size() &&
           std::memcmp(e.points.data(), s.points.data(), s.points.size() * sizeof(Vec3)) == 0;
  }
  if (s.kind == MeshKind::Model) return e.modelFile == s.model && e.modelNode == s.node;
  return true;
}

// Gives up the entry's share of a generated mesh. With two equal roads the count goes from 2 to 1
// and the mesh stays; the second release reaches 0 and removes it. Stock primitives are not
// counted and stay in the cache.
void SceneCollector::Release(MeshEntry& e) {
  if (e.generated && e.mesh) {
    auto it = meshUsers_.find(e.mesh);
    if (it != meshUsers_.end() && --it->second <= 0) {
      meshUsers_.erase(it);
      renderer_.Meshes().Remove(e.mesh);
    }
  }
  e.generated = false;
  e.mesh = 0;
}

void SceneCollector::Build(MeshEntry& e, const MeshShape& s) {
  Release(e);
  ++stats_.meshBuilds;
  // Set before anything can fail, so a shape that makes no mesh is tried once and then skipped by
  // AddMesh until it changes.
  e.built = true;
  e.kind = s.kind;
  e.size = s.size;
  e.columns = s.columns;
  e.rows = s.rows;
  e.width = s.width;
  e.textureLength = s.textureLength;
  if (s.kind == MeshKind::Heightfield) e.heights = s.heights;
  else e.heights.clear();
  if (s.kind == MeshKind::Road) e.points = s.points;
  else e.points.clear();
  e.modelFile = s.model;
  e.modelNode = s.node;
  e.baseColor = Color(1.0f);
  e.shape = Mat4(1.0f);
  e.version = 0;  // the matrix includes the shape

  std::string error;
  if (!s.Valid(error)) return;  // the renderer's Awake reported it
  gl::MeshCache& meshes = renderer_.Meshes();
  const Vec3& size = s.size;
  switch (s.kind) {
    case MeshKind::Box:
      e.mesh = meshes.Find("box");
      e.shape = glm::scale(Mat4(1.0f), size);
      break;
    case MeshKind::Plane:
      e.mesh = meshes.Find("plane");
      e.shape = glm::scale(Mat4(1.0f), Vec3(size.x, 1.0f, size.z));
      break;
    case MeshKind::Sphere:
      e.mesh = meshes.Find("sphere");
      e.shape = glm::scale(Mat4(1.0f), Vec3(size.x));
      break;
    case MeshKind::Cylinder:
      e.mesh = meshes.Find("cylinder");
      e.shape = glm::scale(Mat4(1.0f), Vec3(size.x, size.y, size.x));
      break;
    case MeshKind::Capsule: {
      const float d = size.x;
      // Size 0.5 by 1.5 gives ratio 3 and the key "capsule/3000". Rounding to thousandths lets
      // nearly equal proportions share a mesh, and 2000 is the stock capsule itself.
      const float ratio = d > 0.0f ? std::max(size.y / d, 1.0f) : 2.0f;
      const long milli = std::lround(ratio * 1000.0f);
      if (milli == 2000) {
        e.mesh = meshes.Find("capsule");
      } else {
        e.mesh = meshes.GetOrCreate("capsule/" + std::to_string(milli),
                                    [&] { return CapsuleMesh(float(milli) / 1000.0f); });
      }
      e.shape = glm::scale(Mat4(1.0f), Vec3(d));
      break;
    }
    case MeshKind::Heightfield:
    case MeshKind::Road: {
      const std::string key = ShapeKey(s);
      gl::MeshId id = meshes.Find(key);
      if (!id) {
        gl::MeshData data;
        if (s.kind == MeshKind::Heightfield) {
          gl::HeightFieldDesc d;
          d.heights = s.heights;
          d.columns = s.columns;
          d.rows = s.rows;
          d.size = size;
          // A field of 200 by 100 metres repeats its texture 20 by 10 times.
          d.uvTiles = Vec2(size.x, size.z) / kTerrainTextureTile;
          data = gl::MeshData::HeightField(d);
        } else {
          std::vector<gl::RoadPoint> points;
          points.reserve(s.points.size());
          for (const Vec3& p : s.points) points.push_back({p, s.width, 0.0f});
          data = gl::MeshData::RoadStrip(points, s.textureLength > 0.0f ? s.textureLength : 1.0f);
        }
        // Returning before `generated` is set leaves mesh at 0 and the use count untouched.
        if (data.indices.empty()) return;
        id = meshes.Upload(key, data);
      }
      e.mesh = id;
      e.generated = true;
      ++meshUsers_[id];
      // Height-field samples run from -x/2 to +x/2 and -z/2 to +z/2; the mesh starts at its corner.
      if (s.kind == MeshKind::Heightfield) e.shape = glm::translate(Mat4(1.0f), Vec3(-size.x * 0.5f, 0.0f, -size.z * 0.5f));
      break;
    }
    case MeshKind::Model: {
      // The renderer's Awake reported a file or node that cannot be drawn.
      RenderSystem* render = RenderSystem::Find();
      const std::shared_ptr<const Model> model = render ? render->models().Shared(s.model, error) : nullptr;
      const Model::Node* node = model ? model->FindNode(s.node) : nullptr;
      if (!node || node->mesh < 0) return;
      const Model::Mesh& mesh = model->meshes[size_t(node->mesh)];
      // The primitives are merged into one draw, which has room for one colour, so the first one's
      // is used.
      if (!mesh.primitives.empty()) e.baseColor = mesh.primitives.front().baseColor;
      // Keyed by the mesh, not the node: the four wheels of a model can share one tyre.
      const std::string key = "model/" + s.model + "#" + std::to_string(node->mesh);
      gl::MeshId id = meshes.Find(key);
      if (!id) {
        const gl::MeshData data = ModelMesh(mesh);
        if (data.indices.empty()) return;
        id = meshes.Upload(key, data);
      }
      e.mesh = id;
      e.generated = true;
      ++meshUsers_[id];
      break;
    }
  }
}

void SceneCollector::AddMesh(const MeshRenderer& r, FrameDrawList& out) {
  MeshEntry& e = meshes_.Take(r.id());
  if (!SameShape(e, r.mesh)) Build(e, r.mesh);
  if (e.mesh == 0) return;
  const Transform& t = r.transform();
  const uint64_t version = t.version();
  // The parent is compared as well as the version, so moving to another parent also refreshes the
  // matrix. The stored pointer is only compared, never followed.
  if (version != e.version || t.parent() != e.parent) {
    e.model = t.LocalToWorld() * e.shape;
    e.version = version;
    e.parent = t.parent();
    ++stats_.matrixUpdates;
  }
  MeshDraw& d = out.meshes.emplace_back();
  d.mesh = e.mesh;
  d.model = e.model;
  d.castShadows = r.castShadows;
  if (const Material* m = r.sharedMaterial()) {
    d.material.color = m->color;
    d.material.tint = m->tint;
    d.material.emission = Vec3(m->emission);
    d.material.textureScale = m->mainTextureScale;
    d.material.textureOffset = m->mainTextureOffset;
    // The name is resolved again only when it changes, which spares a lookup per renderer and
    // frame.
    if (m->mainTexture != e.textureName) {
      e.textureName = m->mainTexture;
      e.texture = textures_.Resolve(e.textureName);
    }
    d.material.mainTexture = e.texture;
  } else if (e.kind == MeshKind::Model) {
    d.material.color = e.baseColor;
  }
  ++stats_.meshRenderers;
}

void SceneCollector::AddSprite(const SpriteRenderer& s, FrameDrawList& out) {
  // Returns before Take, so a renderer without a sprite keeps no entry for the next frame.
  if (s.sprite.empty()) return;
  SpriteEntry& e = sprites_.Take(s.id());
  if (s.sprite != e.textureName) {
    e.textureName = s.sprite;
    e.texture = textures_.Resolve(e.textureName);
    const gl::GpuTexture* tex = renderer_.Textures().Get(e.texture);
    // A 256 by 128 texture gives 2, so the quad is twice as wide as it is tall. Without a usable
    // texture it stays square.
    e.aspect = tex && tex->height > 0 ? float(tex->width) / float(tex->height) : 1.0f;
  }
  if (e.texture == 0) return;
  const Transform& t = s.transform();
  const uint64_t version = t.version();
  if (version != e.version || t.parent() != e.parent) {
    e.position = t.GetPosition();
    const Vec3 scale = t.GetLossyScale();
    // The sign is dropped so that a negative scale does not turn the quad inside out; mirroring is
    // done by flipX and flipY on the texture.
    e.scale = Vec2(std::abs(scale.x), std::abs(scale.y));
    e.version = version;
    e.parent = t.parent();
    ++stats_.matrixUpdates;
  }
  // A quad one unit tall (as wide as the texture's shape makes it) turned to face the camera:
  // the plane's +Y normal points back at the camera, its x and z run along the screen.
  const float w = e.aspect * e.scale.x, h = e.scale.y;
  MeshDraw& d = out.meshes.emplace_back();
  d.mesh = plane_;
  d.model[0] = Vec4(cameraRight_ * w, 0.0f);
  d.model[1] = Vec4(-cameraForward_, 0.0f);
  d.model[2] = Vec4(cameraUp_ * h, 0.0f);
  d.model[3] = Vec4(e.position, 1.0f);
  d.castShadows = false;
  d.material.color = s.color;
  if (const Material* m = s.material.get()) {
    d.material.color *= m->color;
    d.material.tint = m->tint;
  }
  d.material.mainTexture = e.texture;
  d.material.alphaBlend = true;
  // A flip negates the coordinate and shifts it back into range: u = 0.25 becomes -0.25 + 1 =
  // 0.75.
  d.material.textureScale = Vec2(s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f);
  d.material.textureOffset = Vec2(s.flipX ? 1.0f : 0.0f, s.flipY ? 1.0f : 0.0f);
  ++stats_.sprites;
}

}  // namespace eng
