#pragma once
// Reading the JSON files under content/ (scenes, prefabs, resources, build.json) with error
// lines that name the file as an author sees it ("content/scenes/GamePlay.json").
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class ContentFile {
 public:
  enum class Status { Ok, Missing, Broken };

  /// Reads and parses `file` (comments allowed). On failure `error` is "<display>: <reason>",
  /// with the line and column for bad JSON.
  static Status ReadJson(const std::filesystem::path& file, const std::string& display, nlohmann::json& out,
                         std::string& error);

  /// True for a name that stays one file name inside its folder: letters, digits, '_', '-', ' ',
  /// '.', not starting with '.' and never empty.
  static bool IsPlainName(std::string_view name);

  /// True for "prefabs/<plain>/.../<plain>.json": a path that cannot leave content/prefabs/.
  static bool IsPrefabPath(std::string_view path);

  /// The name error lines give the content directory: its last path component ("content").
  static std::string DisplayRoot(const std::filesystem::path& contentDir);
};

}  // namespace eng
