#pragma once
// A model read from a glTF 2.0 file (.gltf with its buffers, or .glb) through tinygltf: its node
// tree (names, local transforms, meshes) and its triangle meshes as plain arrays, ready to upload.
// Load() checks everything the renderer relies on, and names the file and the part at fault.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Model {
  struct Primitive {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty when the file has none
    std::vector<uint32_t> indices;  // triangles; 0, 1, 2, ... when the file has none
    Color baseColor{1.0f};
  };
  struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
  };
  struct Node {
    std::string name;
    int parent = -1;
    int mesh = -1;
    Mat4 local{1.0f};
  };
  std::vector<Node> nodes;
  std::vector<Mesh> meshes;

  /// The first node of that name, or nullptr.
  const Node* FindNode(const std::string& name) const;
  /// The node's transform in the model's space (its parents' applied).
  Mat4 WorldMatrix(int node) const;

  /// Reads `file`; false with `error` ("<file>: <what is wrong>") when it cannot be used.
  static bool Load(const std::filesystem::path& file, Model& out, std::string& error);
};

/// The models of one engine by file name under content/models/, each read once and shared by every
/// renderer that draws it (so a hundred trucks on the road hold one copy). A file that cannot be
/// used is remembered with its error and not read again.
class ModelLibrary {
 public:
  explicit ModelLibrary(std::filesystem::path contentDir) : dir_(std::move(contentDir) / "models") {}

  /// The model content/models/<name>; nullptr with `error` ("models/<name>: <what is wrong>")
  /// when there is none, it is broken, or the name would leave the models folder.
  std::shared_ptr<const Model> Shared(const std::string& name, std::string& error);
  /// True for a relative name that stays inside the models folder: no "..", no root, no backslash.
  static bool IsSafeName(const std::string& name);

 private:
  struct Entry {
    std::shared_ptr<const Model> model;
    std::string error;
  };
  std::filesystem::path dir_;
  std::unordered_map<std::string, Entry> models_;
};

}  // namespace eng
