/*
 * Keeps meshes on the GPU in a growing list, with a map from key to id. An id is the slot's index
 * plus one, and a slot whose vao is 0 has been removed. Upload does the work for the constructor
 * and GetOrCreate: it creates the GL objects for a new key, then fills the buffers and derives
 * bounds and parts for new and old keys alike. A GL context must be current for construction,
 * uploads, removal and destruction.
 */
#include "engine/render/gl/MeshCache.h"

#include <cstddef>

namespace eng::gl {

MeshCache::MeshCache() {
  // On an empty cache these take ids 1 to 5 in this order.
  Upload("box", MeshData::Box());
  Upload("cylinder", MeshData::Cylinder());
  Upload("sphere", MeshData::Sphere());
  Upload("plane", MeshData::Plane());
  Upload("capsule", MeshData::Capsule());
}

MeshCache::~MeshCache() {
  for (GpuMesh& m : meshes_) {
    if (m.vao == 0) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
}

MeshId MeshCache::Find(std::string_view key) const {
  const auto it = byKey_.find(key);
  return it == byKey_.end() ? 0 : it->second;
}

MeshId MeshCache::Upload(std::string_view key, const MeshData& data) {
  MeshId id = Find(key);
  if (id == 0) {
    GpuMesh m;
    m.key = std::string(key);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    // Must be bound before the attribute pointers are set, since each pointer records the array
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);  // recorded in the VAO
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    for (GLuint slot = kAttribModel0; slot <= kAttribEmission; ++slot) {
      glEnableVertexAttribArray(slot);
      // Divisor 1 advances these slots once per instance instead of once per vertex.
      glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
    meshes_.push_back(std::move(m));
    id = static_cast<MeshId>(meshes_.size());
    byKey_.emplace(std::string(key), id);
  }
  GpuMesh& m = meshes_[id - 1];
  // The VAO brings its index buffer with it, but not the array buffer, which is bound by hand.
  // Refilling the same buffer objects keeps the attribute setup valid when a key is uploaded
  // again.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.vertexCount = data.vertices.size();
  // Bounds come from the vertices themselves, so hand-built data need not fill them in.
  Vec3 lo(0.0f), hi(0.0f);
  // Start from a real vertex: starting from zero would stretch the bounds of a mesh far from the
  // origin back to it. An empty mesh keeps zero bounds.
  if (!data.vertices.empty()) lo = hi = data.vertices.front().position;
  for (const Vertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  m.boundsCentre = (lo + hi) * 0.5f;
  // Half the box diagonal, so the sphere encloses the whole box: about 0.866 for a cube of edge 1.
  m.boundsRadius = glm::length(hi - lo) * 0.5f;
  m.parts.clear();
  for (const MeshPart& part : data.parts) {
    // Skip parts that are empty or run past the index data. The sum is taken in size_t so that it
    // cannot wrap at 32 bits.
    if (part.indexCount == 0 ||
        static_cast<size_t>(part.firstIndex) + part.indexCount > data.indices.size()) {
      continue;
    }
    m.parts.push_back({part.firstIndex, part.indexCount, (part.boundsMin + part.boundsMax) * 0.5f,
                       glm::length(part.boundsMax - part.boundsMin) * 0.5f});
  }
  return id;
}

MeshId MeshCache::GetOrCreate(std::string_view key, const std::function<MeshData()>& make) {
  const MeshId id = Find(key);
  return id != 0 ? id : Upload(key, make());
}

void MeshCache::Remove(MeshId id) {
  if (id == 0 || id > meshes_.size() || meshes_[id - 1].vao == 0) return;
  GpuMesh& m = meshes_[id - 1];
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  const auto it = byKey_.find(m.key);
  if (it != byKey_.end() && it->second == id) byKey_.erase(it);
  m = GpuMesh{};  // the slot stays, so ids handed out earlier never name another mesh
}

const GpuMesh* MeshCache::Get(MeshId id) const {
  // The pointer goes into a vector, so uploading a new key can invalidate it; keep the id and ask
  // again.
  return id == 0 || id > meshes_.size() || meshes_[id - 1].vao == 0 ? nullptr : &meshes_[id - 1];
}

}  // namespace eng::gl
