#pragma once
// Materials: colour, main texture and tint, shared by reference. Every renderer that names the
// same material holds the same object, so a colour change shows on all of them at once, and a
// material outlives scene loads (the paint shop's colours carry into the gameplay scene).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"

namespace eng {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name(std::move(name)) {}

  std::string name;  // empty for an unshared material
  Color color{1.0f};          // "_Color"
  std::string mainTexture;    // "_MainTex", a texture name; empty for none
  Color tint{1.0f};           // "_TintColor"
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};  // "_EmissionColor": light of its own (lamps), brighter at night
  Vec2 mainTextureScale{1.0f};
  Vec2 mainTextureOffset{0.0f};

  /// Sets a colour property by its shader name ("_Color", "_TintColor"); false (and a warning) when unknown.
  bool SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  /// Sets a texture property ("_MainTex") to a texture name; false (and a warning) when unknown.
  bool SetTexture(std::string_view property, const std::string& textureName);
  std::string GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;
};

/// The shared materials of one engine, by name. Files come from content/materials/<name>.json.
class MaterialLibrary {
 public:
  explicit MaterialLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  /// The shared material of that name, loading its file on first use; nullptr with `error` when there is none.
  std::shared_ptr<Material> Shared(const std::string& name, std::string& error);
  /// The shared material of that name if one is loaded or defined, else nullptr. Never reads files.
  std::shared_ptr<Material> Find(const std::string& name) const;
  /// The shared material of that name, created with default values when it does not exist yet.
  std::shared_ptr<Material> Define(const std::string& name);
  /// True when content/materials/<name>.json exists.
  bool HasFile(const std::string& name) const;
  size_t size() const { return materials_.size(); }

  /// Reads a material's properties from a JSON object ({"color", "mainTexture", "tint", ...}).
  static bool ReadProperties(const json& j, Material& m, std::string& error);
  /// True for names that stay a plain file name (no folders, no "..", no control characters).
  static bool IsSafeName(std::string_view name);

 private:
  std::filesystem::path FileFor(const std::string& name) const;
  std::filesystem::path contentDir_;
  std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
};

/// A material field: in data a shared material's name, or an object {"name", "color", "mainTexture"}.
/// An object with a name defines (or updates) the shared material of that name; without a name it
/// is a material of its own. Written as {"name", "color", "mainTexture"}.
template <>
struct Codec<std::shared_ptr<Material>> {
  static std::string TypeName() { return "material"; }
  static json Write(const std::shared_ptr<Material>& m);
  static bool Read(const json& j, std::shared_ptr<Material>& m, RefResolver& refs, std::string& error);
};

}  // namespace eng
