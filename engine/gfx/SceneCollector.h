#pragma once
// The scene walk: every enabled mesh and sprite renderer on an active object of the loaded scenes
// becomes a draw, and the sky and sun are found on the way. What does not change between frames
// is kept per renderer (its mesh, its world matrix until its Transform changes, its texture), so a
// still scene costs the walk and a copy per renderer.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/ContentTextures.h"
#include "engine/gfx/FrameDrawList.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

class Light;
class ParticleEmitter;
class Sky;
class SpriteRenderer;
class TypeInfo;

/// What the camera that renders sees from, for sprites that face it.
struct CameraView {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct CollectStats {
  int meshRenderers = 0;  // drawn: enabled, on an active object, with a mesh that can be built
  int sprites = 0;
  int matrixUpdates = 0;  // renderers whose world matrix was worked out again
  int meshBuilds = 0;     // shapes turned into a mesh (first sight or a changed shape)
  int particles = 0;      // quads of particle emitters
};

class SceneCollector {
 public:
  SceneCollector(gl::Renderer& renderer, ContentTextures& textures);
  ~SceneCollector();
  SceneCollector(const SceneCollector&) = delete;
  SceneCollector& operator=(const SceneCollector&) = delete;

  /// Walks the active scene and the persistent objects, appending their draws to `out.meshes`.
  void Collect(Engine& engine, const CameraView& camera, FrameDrawList& out);

  /// The first enabled Sky on an active object of the last walk, or nullptr.
  Sky* sky() const { return sky_; }
  /// The first enabled directional Light on an active object of the last walk, or nullptr.
  Light* directionalLight() const { return light_; }
  /// The active spot lights met, in scene order.
  const std::vector<const Light*>& spotLights() const { return spots_; }
  const CollectStats& Stats() const { return stats_; }

 private:
  struct MeshEntry {
    uint64_t id = 0;  // the renderer's object id; 0 marks a slot already taken this frame
    const Transform* parent = nullptr;
    uint64_t version = 0;  // Transform::version() the matrix was worked out at
    Mat4 model{1.0f};
    // The shape the mesh was made from.
    MeshKind kind = MeshKind::Box;
    Vec3 size{0.0f};
    int columns = 0, rows = 0;
    float width = 0.0f, textureLength = 0.0f;
    std::vector<float> heights;
    std::vector<Vec3> points;
    std::string modelFile, modelNode;
    Color baseColor{1.0f};  // a model's own colour, for a renderer without a material
    bool built = false;
    gl::MeshId mesh = 0;  // 0 when the shape makes no mesh
    bool generated = false;  // a height field, road or model: shared with equal shapes, freed with the last
    Mat4 shape{1.0f};        // the shape's size and placement in the object's space
    std::string textureName;
    gl::TextureId texture = 0;
  };
  struct SpriteEntry {
    uint64_t id = 0;
    const Transform* parent = nullptr;
    uint64_t version = 0;
    Vec3 position{0.0f};
    Vec2 scale{1.0f};
    std::string textureName;
    gl::TextureId texture = 0;
    float aspect = 1.0f;  // texture width over height
  };

  // Last frame's entries in walk order; this frame's are taken from them in the same order, so
  // a still scene finds each one at the next position without a lookup.
  template <class Entry>
  struct Table {
    std::vector<Entry> current, next;
    std::unordered_map<uint64_t, uint32_t> index;  // id → position in `current`, built on a miss
    size_t cursor = 0;
    bool indexed = false;
    void Begin();
    Entry& Take(uint64_t id);
  };

  void Walk(const GameObject& object, FrameDrawList& out);
  void AddMesh(const MeshRenderer& r, FrameDrawList& out);
  void AddSprite(const SpriteRenderer& s, FrameDrawList& out);
  void AddParticles(const ParticleEmitter& e, FrameDrawList& out);
  static bool SameShape(const MeshEntry& e, const MeshShape& s);
  void Build(MeshEntry& e, const MeshShape& s);
  void Release(MeshEntry& e);

  gl::Renderer& renderer_;
  ContentTextures& textures_;
  const TypeInfo* meshType_ = nullptr;
  const TypeInfo* spriteType_ = nullptr;
  const TypeInfo* skyType_ = nullptr;
  const TypeInfo* lightType_ = nullptr;
  const TypeInfo* particleType_ = nullptr;
  bool typesResolved_ = false;

  gl::MeshId plane_ = 0;  // sprites are planes turned to the camera
  Vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraForward_{0, 0, 1};
  Sky* sky_ = nullptr;
  Light* light_ = nullptr;
  std::vector<const Light*> spots_;
  CollectStats stats_;
  Table<MeshEntry> meshes_;
  Table<SpriteEntry> sprites_;
  std::unordered_map<gl::MeshId, int> meshUsers_;  // generated meshes: how many entries use each
};

}  // namespace eng
