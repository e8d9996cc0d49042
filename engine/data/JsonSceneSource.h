#pragma once
// Scenes from content/: the build order in content/build.json, each scene in
// content/scenes/<Name>.json, prefabs under content/prefabs/. The format is in docs/content.md.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace eng {

class PrefabCache;

class JsonSceneSource final : public SceneSource {
 public:
  /// Reads content/build.json; a missing or broken one is an error line and an empty build list.
  explicit JsonSceneSource(std::filesystem::path contentDir);
  ~JsonSceneSource() override;

  int SceneCount() const override { return int(scenes_.size()); }
  std::string NameAt(int buildIndex) const override;
  int IndexOf(const std::string& name) const override;
  /// Starts a build; a listed scene without a file fails here, when it is loaded.
  std::unique_ptr<SceneBuild> Begin(int buildIndex, std::string& error) override;

  const std::filesystem::path& contentDir() const { return contentDir_; }

 private:
  std::filesystem::path contentDir_;
  std::string displayRoot_;
  std::vector<std::string> scenes_;  // names, in build order
  std::vector<std::string> files_;   // the file of each (the name, unless an alias entry says otherwise)
  std::shared_ptr<PrefabCache> prefabs_;
};

}  // namespace eng
