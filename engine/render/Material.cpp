/*
 * Keeps named materials in one table and reads them from JSON files or from data that embeds them.
 * A material field holding a name goes through Shared, which loads the file on first use; an
 * object with a name updates the shared material in place, and one without a name makes a private
 * material. ReadProperties does the parsing for both files and fields. Sharing rests on handing
 * out the same pointer, so a stored material is changed through it and not replaced.
 */
#include "engine/render/Material.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kTint = "_TintColor";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kMainTex = "_MainTex";

// The codecs need a resolver, but material properties refer to no objects, so this one refuses any
// request.
class NoRefs final : public RefResolver {
 public:
  GameObject* ResolveObject(const json&, std::string& error) override {
    error = "a material holds no object references";
    return nullptr;
  }
};
}  // namespace

bool Material::SetColor(std::string_view property, const Color& value) {
  if (property == kColor) color = value;
  else if (property == kTint) tint = value;
  else if (property == kEmission) emission = value;
  else {
    Log::Warning("Material " + name + " has no colour property " + std::string(property));
    return false;
  }
  return true;
}

Color Material::GetColor(std::string_view property) const {
  if (property == kColor) return color;
  if (property == kTint) return tint;
  if (property == kEmission) return emission;
  // An unknown property gives the zero colour without a warning, unlike SetColor.
  return Color(0.0f);
}

bool Material::SetTexture(std::string_view property, const std::string& textureName) {
  if (property != kMainTex) {
    Log::Warning("Material " + name + " has no texture property " + std::string(property));
    return false;
  }
  mainTexture = textureName;
  return true;
}

std::string Material::GetTexture(std::string_view property) const { return property == kMainTex ? mainTexture : ""; }

bool Material::HasProperty(std::string_view property) const {
  return property == kColor || property == kTint || property == kMainTex;
}

// ---- library ----

bool MaterialLibrary::IsSafeName(std::string_view name) {
  // The leading dot rules out "." and ".." as well as hidden files, and the loop below rejects
  // separators and colons, so "a/b" fails while "Red Paint" passes.
  if (name.empty() || name.size() > 200 || name.front() == '.' || name.front() == ' ') return false;
  // Read as unsigned, so that the bytes of UTF-8 letters, 0x80 and up, do not turn negative and
  // count as control characters.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\' || ch == ':') return false;
  return true;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Define(const std::string& name) {
  // operator[] adds an empty slot for a new name, which is filled at once so that no null material
  // stays in the table. The name is not checked here; callers do that.
  auto& slot = materials_[name];
  if (!slot) slot = std::make_shared<Material>(name);
  return slot;
}

bool MaterialLibrary::HasFile(const std::string& name) const {
  std::error_code ec;
  // The name is checked before a path is built from it, and the error_code overload makes a file
  // system error count as no file instead of throwing.
  return IsSafeName(name) && std::filesystem::is_regular_file(FileFor(name), ec);
}

std::filesystem::path MaterialLibrary::FileFor(const std::string& name) const {
  return contentDir_ / "materials" / (name + ".json");
}

std::shared_ptr<Material> MaterialLibrary::Shared(const std::string& name, std::string& error) {
  if (auto m = Find(name)) return m;
  // Names reach the file system; keep them inside content/materials/.
  if (!IsSafeName(name)) {
    error = "\"" + name + "\" is not a material name (a plain file name is expected)";
    return nullptr;
  }
  const std::filesystem::path file = FileFor(name);
  std::ifstream in(file);
  if (!in) {
    error = "unknown material \"" + name + "\" (no file " + file.string() + ")";
    return nullptr;
  }
  // With exceptions off, a syntax error gives a discarded value, which is tested next.
  json j = json::parse(in, nullptr, false, /*ignore_comments=*/true);
  if (j.is_discarded() || !j.is_object()) {
    error = "material file " + file.string() + " is not a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>(name);
  j.erase("name");  // the file name is the material's name
  if (!ReadProperties(j, *m, error)) {
    error = file.string() + ": " + error;
    return nullptr;
  }
  // Stored after the whole file has been read, so a faulty file leaves nothing behind and is tried
  // again on the next call.
  materials_[name] = m;
  return m;
}

// Properties the object does not mention keep their values. Reading stops at the first bad key,
// with earlier ones already written to m, so callers pass a new material or a copy.
bool MaterialLibrary::ReadProperties(const json& j, Material& m, std::string& error) {
  NoRefs refs;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    bool ok = true;
    if (key == "color") ok = Codec<Color>::Read(v, m.color, refs, error);
    else if (key == "tint") ok = Codec<Color>::Read(v, m.tint, refs, error);
    else if (key == "emission") ok = Codec<Color>::Read(v, m.emission, refs, error);
    else if (key == "mainTexture") {
      if (v.is_null()) m.mainTexture.clear();
      else ok = Codec<std::string>::Read(v, m.mainTexture, refs, error);
    } else if (key == "mainTextureScale") ok = Codec<Vec2>::Read(v, m.mainTextureScale, refs, error);
    else if (key == "mainTextureOffset") ok = Codec<Vec2>::Read(v, m.mainTextureOffset, refs, error);
    else if (key != "name") {
      error = "a material has no property " + key +
              " (known: name, color, mainTexture, tint, emission, mainTextureScale, mainTextureOffset)";
      return false;
    }
    if (!ok) {
      error = key + ": " + error;
      return false;
    }
  }
  return true;
}

// ---- codec ----

json Codec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& m) {
  if (!m) return nullptr;
  // An empty texture name is written as null, which ReadProperties turns back into an empty name.
  return json{{"name", m->name},
              {"color", Codec<Color>::Write(m->color)},
              {"mainTexture", m->mainTexture.empty() ? json(nullptr) : json(m->mainTexture)}};
}

bool Codec<std::shared_ptr<Material>>::Read(const json& j, std::shared_ptr<Material>& m, RefResolver&,
                                            std::string& error) {
  if (j.is_null()) {
    m = nullptr;
    return true;
  }
  MaterialLibrary& lib = RenderSystem::Get().materials();
  if (j.is_string()) {
    auto shared = lib.Shared(j.get<std::string>(), error);
    if (!shared) return false;
    m = std::move(shared);
    return true;
  }
  if (!j.is_object()) {
    error = "expected a material name or an object {\"name\", \"color\", \"mainTexture\"}";
    return false;
  }
  std::string name;
  if (j.contains("name")) {
    if (!j["name"].is_string()) {
      error = "a material's name must be a text";
      return false;
    }
    name = j["name"].get<std::string>();
  }
  // A missing name and an empty one mean the same: a material of its own that is not entered in
  // the library.
  if (name.empty()) {
    auto own = std::make_shared<Material>();
    if (!MaterialLibrary::ReadProperties(j, *own, error)) return false;
    m = std::move(own);
    return true;
  }
  // A named object: the shared material of that name (from its file when there is one), with
  // the properties given here applied to it.
  std::shared_ptr<Material> shared = lib.Find(name);
  if (!shared) {
    // Define does not check names, so a new one is checked here before it enters the table.
    if (!MaterialLibrary::IsSafeName(name)) {
      error = "\"" + name + "\" is not a material name (a plain file name is expected)";
      return false;
    }
    // When a file exists but cannot be read as a material, the read fails instead of defining a
    // blank material under its name.
    shared = lib.HasFile(name) ? lib.Shared(name, error) : lib.Define(name);
    if (!shared) return false;
  }
  // Works on a copy so that a bad property leaves the shared material untouched. The result is
  // then assigned through the pointer, so all holders see the change together.
  Material updated = *shared;
  if (!MaterialLibrary::ReadProperties(j, updated, error)) return false;
  *shared = updated;
  m = std::move(shared);
  return true;
}

}  // namespace eng
