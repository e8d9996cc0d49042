#include "engine/data/JsonSceneSource.h"

#include "engine/core/Log.h"
#include "engine/data/ContentFile.h"
#include "engine/data/PrefabCache.h"
#include "engine/data/SceneFileBuild.h"

namespace eng {

JsonSceneSource::JsonSceneSource(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), displayRoot_(ContentFile::DisplayRoot(contentDir_)) {
  prefabs_ = std::make_shared<PrefabCache>(contentDir_, displayRoot_);
  const std::string display = displayRoot_ + "/build.json";
  nlohmann::json doc;
  std::string error;
  if (ContentFile::ReadJson(contentDir_ / "build.json", display, doc, error) != ContentFile::Status::Ok) {
    Log::Error(error);
    return;
  }
  const auto list = doc.is_object() ? doc.find("scenes") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    Log::Error(display + ": expected {\"scenes\": [\"Start\", ...]}");
    return;
  }
  std::vector<std::string> scenes;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& name = (*list)[i];
    if (!name.is_string()) {
      Log::Error(display + ": scenes: element " + std::to_string(i) + ": expected a scene name");
      return;
    }
    scenes.push_back(name.get<std::string>());
    // Kept in the list so build positions stay as written; Begin refuses it.
    if (!ContentFile::IsPlainName(scenes.back()))
      Log::Error(display + ": scenes: \"" + scenes.back() + "\" is not a plain file name");
  }
  scenes_ = std::move(scenes);
}

JsonSceneSource::~JsonSceneSource() = default;

std::string JsonSceneSource::NameAt(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < SceneCount() ? scenes_[buildIndex] : std::string();
}

int JsonSceneSource::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i] == name) return int(i);
  return -1;
}

std::unique_ptr<SceneBuild> JsonSceneSource::Begin(int buildIndex, std::string& error) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    error = "no scene at build index " + std::to_string(buildIndex);
    return nullptr;
  }
  const std::string& name = scenes_[buildIndex];
  if (!ContentFile::IsPlainName(name)) {
    error = displayRoot_ + "/build.json: scene \"" + name + "\" is not a plain file name";
    return nullptr;
  }
  const std::string rel = "scenes/" + name + ".json";
  const std::filesystem::path file = contentDir_ / rel;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = displayRoot_ + "/" + rel + ": file not found (scene \"" + name + "\" of " + displayRoot_ + "/build.json)";
    return nullptr;
  }
  return std::make_unique<SceneFileBuild>(file, displayRoot_ + "/" + rel, prefabs_);
}

}  // namespace eng
