#pragma once
// Meshes on the GPU by key. The primitives exist from the start under "box", "cylinder",
// "sphere", "plane" and "capsule"; height fields, road strips and models are uploaded by key.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/MeshData.h"
#include "engine/render/gl/NameMap.h"

namespace eng::gl {

/// Index of a mesh in the MeshCache; 0 means "no mesh".
using MeshId = uint32_t;

struct GpuMeshPart {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
};

struct GpuMesh {
  std::string key;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  size_t vertexCount = 0;
  Vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
  std::vector<GpuMeshPart> parts;  // culled one by one when not empty
};

// Vertex attribute slots shared by every mesh VAO and the scene shaders. The per-instance slots
// are enabled with a divisor here; the renderer points them into its instance buffer per batch.
enum AttribSlot : GLuint {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribUv = 2,
  kAttribModel0 = 3,  // four columns: 3..6
  kAttribColor = 7,
  kAttribUvTransform = 8,
  kAttribEmission = 9,
};

class MeshCache {
 public:
  /// Needs a current GL context; uploads the primitives.
  MeshCache();
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// The mesh under this key, or 0.
  MeshId Find(std::string_view key) const;
  /// Uploads a mesh under a key; a key already in use keeps its id and gets the new geometry.
  MeshId Upload(std::string_view key, const MeshData& data);
  /// The mesh under this key, generating and uploading it on the first call only.
  MeshId GetOrCreate(std::string_view key, const std::function<MeshData()>& make);
  /// Frees a mesh's GPU buffers; its id then draws nothing and its key is free for a new upload.
  void Remove(MeshId id);
  /// The mesh for an id, or nullptr for 0, an unknown or a removed id.
  const GpuMesh* Get(MeshId id) const;
  /// Meshes on the GPU now (removed ones not counted).
  size_t Count() const { return byKey_.size(); }

 private:
  std::vector<GpuMesh> meshes_;
  NameMap<MeshId> byKey_;
};

}  // namespace eng::gl
