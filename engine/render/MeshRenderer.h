#pragma once
// Renderers: what a scene object looks like. A mesh renderer draws a primitive, a height field,
// a road strip or one node of a glTF model with a material; a sprite renderer draws a named sprite.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"

namespace eng {

enum class MeshKind { Box, Cylinder, Sphere, Plane, Capsule, Heightfield, Road, Model };

/// The shape a mesh renderer draws, in the object's local space.
struct MeshShape : Record {
  MeshKind kind = MeshKind::Box;
  /// Box: edge lengths. Plane: x and z extent. Sphere: diameter in x. Cylinder, capsule: diameter in
  /// x, height in y. Height field: x and z extent of the whole grid, y scales the heights.
  Vec3 size{1.0f};
  // Height field: `columns` × `rows` samples, row by row from -z to +z, each row from -x to +x.
  int columns = 0;
  int rows = 0;
  std::vector<float> heights;
  // Road: a strip `width` wide along `points` (local space), tiled every `textureLength` units.
  std::vector<Vec3> points;
  float width = 8.0f;
  float textureLength = 10.0f;
  // Model: the mesh of node `node` of content/models/`model`, in the node's own space (the object
  // stands where the node does; `size` is not used). Every renderer of one node shares one mesh.
  std::string model;
  std::string node;

  /// False with `error` when the parameters do not make a mesh (grid size, too few points).
  bool Valid(std::string& error) const;
  /// The height-field's height at local (x, z), bilinear between samples (y scale applied).
  float HeightAt(float x, float z) const;
};

class MeshRenderer final : public Component {
 public:
  std::shared_ptr<Material> material;
  MeshShape mesh;
  bool castShadows = true;
  bool receiveShadows = true;

  /// The material, or nullptr; same object for every renderer that shares it.
  Material* sharedMaterial() const { return material.get(); }

  /// Reports a mesh that cannot be built, naming the object (and, for a model, the file and node).
  void Awake() override;

  static void reflect(Registry& r);
};

}  // namespace eng
