/*
 * Loads glTF models into plain arrays and caches them by name. Shared looks in its map first; on a
 * miss it checks the name and calls Load, which parses the file with tinygltf and hands the result
 * to Reader. Reader copies meshes, then nodes, and checks indices and ranges on the way, so that
 * WorldMatrix and users of the arrays need not. The first problem stops the load, and its text
 * gains the file name in Load and the folder in Shared.
 */
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

// tinygltf reads images too; the models carry colours only, so any image is refused unread.
bool NoImages(tinygltf::Image*, const int, std::string* err, std::string*, int, int, const unsigned char*, int, void*) {
  if (err) *err = "images are not supported (the models use material colours)";
  return false;
}

// Files a model names (its buffers) must lie in the model's own folder: a file cannot make the
// loader read anything else, and paths are taken as written (no "~" or variable expansion).
struct Folder {
  std::filesystem::path root;
  bool Inside(const std::string& path) const {
    std::error_code ec;
    // Resolves ".." and symbolic links in the part of the path that exists, so the comparison uses
    // the real location. Load prepares root the same way; the two must match in form.
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const auto rel = p.lexically_relative(root);
    // With root /a/m, /a/m/t.bin becomes "t.bin" and passes, while /a/x.bin becomes "../x.bin" and
    // is refused. An empty result means that no relative path exists.
    return !rel.empty() && *rel.begin() != "..";
  }
};
bool Exists(const std::string& path, void*) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
std::string AsWritten(const std::string& path, void*) { return path; }
bool ReadInside(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
  if (!static_cast<Folder*>(folder)->Inside(path)) {
    if (err) *err += "\"" + path + "\" is outside the model's folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (err) *err += "cannot read \"" + path + "\"";
    return false;
  }
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
bool NoWrites(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "models are never written";
  return false;
}

// Copies one parsed file into a Model. It holds references only, so the parsed model and the error
// string must outlive it.
struct Reader {
  const tinygltf::Model& m;
  std::string& error;

  // Returns false so that a check can report and leave in one statement: return Fail(...).
  bool Fail(const std::string& what) {
    error = what;
    return false;
  }

  /// The bytes of an accessor's elements, checked to lie inside its view and buffer.
  bool View(int index, int type, const std::vector<int>& components, const std::string& what, const unsigned char*& data,
            size_t& stride, size_t& count, int& component) {
    if (index < 0 || size_t(index) >= m.accessors.size()) return Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    if (a.type != type) return Fail(what + ": accessor " + std::to_string(index) + " has the wrong element type");
    bool known = false;
    for (int c : components) known |= a.componentType == c;
    if (!known) return Fail(what + ": accessor " + std::to_string(index) + " has the wrong component type");
    if (a.sparse.isSparse) return Fail(what + ": sparse accessors are not supported");
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
      return Fail(what + ": accessor " + std::to_string(index) + " has no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) return Fail(what + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
    const std::vector<unsigned char>& b = m.buffers[size_t(v.buffer)].data;
    const size_t element = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType))) *
                           size_t(tinygltf::GetNumComponentsInType(uint32_t(a.type)));
    // A byteStride of 0 means the elements are tightly packed; interleaved data gives the distance
    // from one element to the next.
    stride = v.byteStride ? v.byteStride : element;
    count = a.count;
    component = a.componentType;
    // The last element needs only its own bytes, not a whole stride. For 3 normals of 12 bytes at
    // offset 12 with stride 32 that is 12 + 64 + 12 = 88, which fits a 96-byte view; three full
    // strides would come to 108 and be refused.
    const size_t need = count == 0 ? 0 : a.byteOffset + stride * (count - 1) + element;
    if (need > v.byteLength || v.byteOffset + v.byteLength > b.size())
      return Fail(what + ": accessor " + std::to_string(index) + " reaches past the end of its buffer");
    // Points into the parsed model's buffer and owns nothing, so callers copy the elements out.
    data = b.data() + v.byteOffset + a.byteOffset;
    return true;
  }

  bool Vec3s(int index, const std::string& what, std::vector<Vec3>& out) {
    const unsigned char* data;
    size_t stride, count;
    int component;
    if (!View(index, TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, what, data, stride, count, component)) return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
      float f[3];
      // Copied bytewise because a buffer position need not be aligned for float.
      std::memcpy(f, data + i * stride, sizeof f);
      out[i] = Vec3(f[0], f[1], f[2]);
      if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || !std::isfinite(f[2])) return Fail(what + ": a value is not a number");
    }
    return true;
  }

  bool Indices(int index, const std::string& what, std::vector<uint32_t>& out) {
    const unsigned char* data;
    size_t stride, count;
    int c;
    if (!View(index, TINYGLTF_TYPE_SCALAR,
              {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
              what, data, stride, count, c))
      return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const unsigned char* p = data + i * stride;
      // The file may store indices in 1, 2 or 4 bytes; they are all widened to 32 bits here.
      if (c == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        out[i] = *p;
      } else if (c == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        out[i] = v;
      } else {
        std::memcpy(&out[i], p, 4);
      }
    }
    return true;
  }

  bool Read(Model& out) {
    if (m.meshes.empty()) return Fail("the file has no meshes");
    for (size_t mi = 0; mi < m.meshes.size(); ++mi) {
      const tinygltf::Mesh& src = m.meshes[mi];
      Model::Mesh mesh;
      mesh.name = src.name;
      const std::string where = "mesh " + (src.name.empty() ? std::to_string(mi) : "\"" + src.name + "\"");
      if (src.primitives.empty()) return Fail(where + " has no primitives");
      for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = src.primitives[pi];
        const std::string what = where + " primitive " + std::to_string(pi);
        // A tinygltf primitive starts with mode -1, so that counts as unset and is taken as
        // triangles, the glTF default.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return Fail(what + ": only triangles are supported");
        Model::Primitive prim;
        const auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) return Fail(what + " has no POSITION");
        if (!Vec3s(pos->second, what + " POSITION", prim.positions)) return false;
        if (const auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
          if (!Vec3s(n->second, what + " NORMAL", prim.normals)) return false;
          // Normals are matched to positions by index, so the two arrays must be equally long.
          if (prim.normals.size() != prim.positions.size()) return Fail(what + ": NORMAL and POSITION counts differ");
        }
        if (p.indices >= 0) {
          if (!Indices(p.indices, what + " indices", prim.indices)) return false;
        } else {
          // Without indices, consecutive vertices form the triangles, and the checks below then
          // apply to both cases alike.
          for (uint32_t i = 0; i < prim.positions.size(); ++i) prim.indices.push_back(i);
        }
        if (prim.indices.size() % 3 != 0) return Fail(what + ": the index count is not a multiple of 3");
        // Drawing or walking the triangles uses these as positions in the vertex array, so one
        // past the end must not get through.
        for (uint32_t i : prim.indices)
          if (i >= prim.positions.size()) return Fail(what + ": index " + std::to_string(i) + " is past the last vertex");
        if (p.material >= 0) {
          if (size_t(p.material) >= m.materials.size()) return Fail(what + ": material " + std::to_string(p.material) + " does not exist");
          const std::vector<double>& c = m.materials[size_t(p.material)].pbrMetallicRoughness.baseColorFactor;
          // Without a material the primitive keeps its default white.
          if (c.size() == 4) prim.baseColor = Color(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
        }
        mesh.primitives.push_back(std::move(prim));
      }
      // Meshes keep the file's order, none skipped, because node.mesh is an index into this list.
      out.meshes.push_back(std::move(mesh));
    }
    // Sized before the loop because a node writes the parent of its children, which may come later
    // in the list.
    out.nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const tinygltf::Node& n = m.nodes[i];
      Model::Node& node = out.nodes[i];
      node.name = n.name;
      // A negative mesh passes: it marks a node that only groups or places others.
      if (n.mesh >= int(m.meshes.size())) return Fail("node \"" + n.name + "\": mesh " + std::to_string(n.mesh) + " does not exist");
      node.mesh = n.mesh;
      if (n.matrix.size() == 16) {
        // glTF and glm both store matrices column by column, so the 16 values copy straight
        // across.
        for (int k = 0; k < 16; ++k) glm::value_ptr(node.local)[k] = float(n.matrix[size_t(k)]);
      } else {
        Mat4 t(1.0f), r(1.0f), s(1.0f);
        if (n.translation.size() == 3) t = glm::translate(Mat4(1.0f), Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
        if (n.rotation.size() == 4)
          r = glm::mat4_cast(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
        if (n.scale.size() == 3) s = glm::scale(Mat4(1.0f), Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
        // Scale applies first, then rotation, then translation, as glTF defines it. Parts the file
        // leaves out stay identity.
        node.local = t * r * s;
      }
      for (int child : n.children) {
        if (child < 0 || size_t(child) >= m.nodes.size()) return Fail("node \"" + n.name + "\": child " + std::to_string(child) + " does not exist");
        // A parent already set means that another node, or this one by a repeated entry, has
        // claimed the child.
        if (out.nodes[size_t(child)].parent >= 0 || size_t(child) == i)
          return Fail("node \"" + m.nodes[size_t(child)].name + "\" has two parents or is its own");
        out.nodes[size_t(child)].parent = int(i);
      }
    }
    // A parent chain that loops would hang WorldMatrix.
    for (size_t i = 0; i < out.nodes.size(); ++i) {
      // Among n nodes a chain without a loop has at most n - 1 parents, so more than n steps
      // proves a repeat. With 3 nodes, the fourth step fails.
      size_t steps = 0;
      for (int p = out.nodes[i].parent; p >= 0; p = out.nodes[size_t(p)].parent)
        if (++steps > out.nodes.size()) return Fail("node \"" + out.nodes[i].name + "\" is its own ancestor");
    }
    return true;
  }
};

}  // namespace

// The pointer leads into nodes, so it lasts only while the model lives and that vector is
// unchanged.
const Model::Node* Model::FindNode(const std::string& name) const {
  for (const Node& n : nodes)
    if (n.name == name) return &n;
  return nullptr;
}

Mat4 Model::WorldMatrix(int node) const {
  Mat4 m(1.0f);
  // Walks up to the root, putting each parent on the left: for a chain 0, 1, 2 the result is
  // local0 * local1 * local2. An index out of range gives the identity.
  for (int i = node; i >= 0 && size_t(i) < nodes.size(); i = nodes[size_t(i)].parent) m = nodes[size_t(i)].local * m;
  return m;
}

bool Model::Load(const std::filesystem::path& file, Model& out, std::string& error) {
  out = Model{};
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&NoImages, nullptr);
  std::error_code ec;
  Folder folder{std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec).parent_path(), ec)};
  // The loader keeps the address of folder, which must therefore stay alive through the load call
  // below.
  loader.SetFsCallbacks(tinygltf::FsCallbacks{&Exists, &AsWritten, &ReadInside, &NoWrites, &folder});
  tinygltf::Model m;
  std::string err, warn;
  const bool binary = file.extension() == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&m, &err, &warn, file.string())
                         : loader.LoadASCIIFromFile(&m, &err, &warn, file.string());
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = file.filename().string() + ": " + (err.empty() ? "not a glTF 2.0 file" : err);
    return false;
  }
  if (m.asset.version != "2.0") {
    error = file.filename().string() + ": glTF version \"" + m.asset.version + "\", not 2.0";
    return false;
  }
  std::string what;
  Reader reader{m, what};
  if (!reader.Read(out)) {
    error = file.filename().string() + ": " + what;
    // Reader may have filled part of the model before it failed; the caller gets an empty one
    // instead.
    out = Model{};
    return false;
  }
  return true;
}

bool ModelLibrary::IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  // A trailing slash yields an empty last part, so "trucks/" is refused as well.
  for (const auto& part : std::filesystem::path(name))
    if (part == ".." || part == "." || part.empty()) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::shared_ptr<const Model> ModelLibrary::Shared(const std::string& name, std::string& error) {
  if (auto it = models_.find(name); it != models_.end()) {
    error = it->second.error;
    return it->second.model;
  }
  // Creates the entry before loading, so a failure is stored just like a success and the next call
  // returns from the lookup above.
  Entry& e = models_[name];
  if (!IsSafeName(name)) {
    e.error = "models/" + name + ": not a plain file name inside the models folder";
  } else {
    auto m = std::make_shared<Model>();
    std::string what;
    if (Model::Load(dir_ / name, *m, what)) {
      e.model = std::move(m);
    } else {
      // Load names the file alone; the folder tells which of the content's files it is.
      const std::string folder = std::filesystem::path(name).parent_path().generic_string();
      // For "trucks/a.glb" Load reports "a.glb: ...", and this makes it "models/trucks/a.glb:
      // ...".
      e.error = "models/" + (folder.empty() ? "" : folder + "/") + what;
    }
  }
  // After a successful load the stored error is empty, so this also clears what the caller's
  // string held.
  error = e.error;
  return e.model;
}

}  // namespace eng
