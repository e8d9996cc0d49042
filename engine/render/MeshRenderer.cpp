/*
 * Checks mesh parameters, samples height fields and registers the mesh renderer's types for
 * reflection. Awake runs Valid first and stops there if it fails, since the later lookup needs a
 * file and a node name. For a model it then fetches the shared copy from the render system's
 * library and confirms that the node exists and has a mesh. Problems are logged, not thrown, so
 * the component stays on its object.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderSystem.h"

namespace eng {

bool MeshShape::Valid(std::string& error) const {
  switch (kind) {
    case MeshKind::Heightfield:
      if (columns < 2 || rows < 2) {
        error = "a height field needs at least 2 columns and 2 rows";
        return false;
      }
      if (heights.size() != size_t(columns) * size_t(rows)) {
        error = "a height field of " + std::to_string(columns) + " x " + std::to_string(rows) + " needs " +
                std::to_string(columns * rows) + " heights, not " + std::to_string(heights.size());
        return false;
      }
      return true;
    case MeshKind::Road:
      if (points.size() < 2) {
        error = "a road needs at least 2 points";
        return false;
      }
      // Written as a negated test so that a NaN width is refused too; width <= 0 would let it
      // through.
      if (!(width > 0)) {
        error = "a road needs a positive width";
        return false;
      }
      return true;
    case MeshKind::Model:
      if (model.empty() || node.empty()) {
        error = "a model mesh names its file and its node";
        return false;
      }
      return true;
    default:
      if (size.x < 0 || size.y < 0 || size.z < 0) {
        error = "a primitive's size cannot be negative";
        return false;
      }
      return true;
  }
}

float MeshShape::HeightAt(float x, float z) const {
  // Repeats the grid checks because callers may ask for a height on a shape that Valid refused;
  // such a shape reads as flat ground at 0.
  if (kind != MeshKind::Heightfield || columns < 2 || rows < 2 || heights.size() != size_t(columns) * size_t(rows))
    return 0.0f;
  // Maps local x from -size.x/2..size.x/2 to 0..columns-1. With 5 columns and size.x 40, x = 12
  // gives (0.3 + 0.5) * 4 = 3.2: column 3, a fifth of the way to column 4. Points off the grid
  // take the edge height.
  const float u = std::clamp((x / size.x + 0.5f) * float(columns - 1), 0.0f, float(columns - 1));
  const float v = std::clamp((z / size.z + 0.5f) * float(rows - 1), 0.0f, float(rows - 1));
  // Stops one short of the last column so that c0 + 1 exists. At the far edge of 5 columns u is 4,
  // c0 is 3 and fu is 1, which reads sample 4 exactly.
  const int c0 = std::min(int(u), columns - 2);
  const int r0 = std::min(int(v), rows - 2);
  const float fu = u - float(c0), fv = v - float(r0);
  auto h = [&](int c, int r) { return heights[size_t(r) * size_t(columns) + size_t(c)]; };
  const float near = h(c0, r0) + (h(c0 + 1, r0) - h(c0, r0)) * fu;
  const float far = h(c0, r0 + 1) + (h(c0 + 1, r0 + 1) - h(c0, r0 + 1)) * fu;
  return (near + (far - near) * fv) * size.y;
}

void MeshRenderer::Awake() {
  std::string error;
  if (!mesh.Valid(error)) {
    Log::Error("MeshRenderer on " + gameObject().Path() + ": " + error);
    return;
  }
  if (mesh.kind != MeshKind::Model) return;
  RenderSystem* render = RenderSystem::Find();
  // Without a render system there is no model library to ask, so the node goes unchecked.
  if (!render) return;
  const std::shared_ptr<const Model> m = render->models().Shared(mesh.model, error);
  if (!m) {
    Log::Error("MeshRenderer on " + gameObject().Path() + ": " + error);
    return;
  }
  const Model::Node* n = m->FindNode(mesh.node);
  if (!n || n->mesh < 0)
    Log::Error("MeshRenderer on " + gameObject().Path() + ": models/" + mesh.model + " has no node \"" + mesh.node + "\"" +
               (n ? " with a mesh" : ""));
}

void MeshRenderer::reflect(Registry& r) {
  r.Enum<MeshKind>("MeshKind", {{"box", MeshKind::Box},
                                {"cylinder", MeshKind::Cylinder},
                                {"sphere", MeshKind::Sphere},
                                {"plane", MeshKind::Plane},
                                {"capsule", MeshKind::Capsule},
                                {"heightfield", MeshKind::Heightfield},
                                {"road", MeshKind::Road},
                                {"model", MeshKind::Model}});
  {
    using Self = MeshShape;
    r.RecordType<Self>("MeshShape")
        TRUCK_FIELDS(kind, size, columns, rows, heights, points, width, textureLength, model, node);
  }
  {
    using Self = MeshRenderer;
    r.Component<Self>("MeshRenderer")
        .Base<Component>()
        TRUCK_FIELDS(material, mesh, castShadows, receiveShadows);
  }
}

TRUCK_REFLECT(MeshRenderer);

}  // namespace eng
