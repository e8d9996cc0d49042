#pragma once
// Parsed prefab files, read once per scene source and shared by every build that places them.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace eng {

struct PrefabFile {
  std::string path;     // as scenes name it: "prefabs/Checkpoint.json"
  std::string display;  // as error lines name it: "content/prefabs/Checkpoint.json"
  nlohmann::json root;  // the root object
};

class PrefabCache {
 public:
  PrefabCache(std::filesystem::path contentDir, std::string displayRoot);

  /// The parsed prefab at `path` ("prefabs/....json"), or nullptr with `error` set. Files that
  /// fail are read again next time, so a fixed file loads without a restart.
  std::shared_ptr<const PrefabFile> Get(const std::string& path, std::string& error);

 private:
  std::filesystem::path contentDir_;
  std::string displayRoot_;
  std::unordered_map<std::string, std::shared_ptr<const PrefabFile>> files_;
};

}  // namespace eng
