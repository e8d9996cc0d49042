/*
 * Turns build.json into two parallel lists, scene names and the files behind them, and starts
 * scene builds from them. The constructor fills both lists; a position in them is the build index
 * that NameAt and IndexOf convert to and from a name. Begin checks the index and the file, then
 * returns a SceneFileBuild that does the reading itself in later steps. Builds share one
 * PrefabCache, so a prefab read for one scene is there for the next.
 */
#include "engine/data/JsonSceneSource.h"

#include <cctype>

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
  // Filled locally and moved into the members at the end, so a malformed element leaves the source
  // with no scenes instead of half a list.
  std::vector<std::string> scenes, files;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string where = display + ": scenes: element " + std::to_string(i);
    if (entry.is_string()) {
      scenes.push_back(entry.get<std::string>());
      files.push_back(scenes.back());
    } else if (entry.is_object() && entry.size() == 2 && entry.contains("name") && entry["name"].is_string() &&
               entry.contains("file") && entry["file"].is_string()) {
      // Another name for a scene file (a loader that spells a scene its own way).
      scenes.push_back(entry["name"].get<std::string>());
      files.push_back(entry["file"].get<std::string>());
    } else {
      Log::Error(where + ": expected a scene name or {\"name\": ..., \"file\": ...}");
      return;
    }
    // A repeat keeps its position: in ["A", "B", "A"] index 2 still loads, while IndexOf("A")
    // gives 0.
    for (size_t j = 0; j + 1 < scenes.size(); ++j)
      if (scenes[j] == scenes.back()) Log::Error(where + ": \"" + scenes.back() + "\" is listed twice; the first is used");
    // Kept in the list so build positions stay as written; Begin refuses it.
    if (!ContentFile::IsPlainName(files.back()))
      Log::Error(display + ": scenes: \"" + files.back() + "\" is not a plain file name");
  }
  // Two files that differ only in case are one file on some file systems: refuse the pair.
  auto lower = [](std::string t) {
    // tolower is undefined for negative values, which a plain char holds for non-ASCII bytes where
    // char is signed.
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  // Compares each pair once. Equal spellings pass, since several names may share one file.
  for (size_t i = 0; i < files.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (files[i] != files[j] && lower(files[i]) == lower(files[j]))
        Log::Error(display + ": scenes: the files \"" + files[j] + "\" and \"" + files[i] +
                   "\" differ only in case; give one an alias entry {\"name\", \"file\"} instead");
  scenes_ = std::move(scenes);
  files_ = std::move(files);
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
  const std::string& name = files_[buildIndex];
  if (!ContentFile::IsPlainName(name)) {
    error = displayRoot_ + "/build.json: scene \"" + name + "\" is not a plain file name";
    return nullptr;
  }
  const std::string rel = "scenes/" + name + ".json";
  const std::filesystem::path file = contentDir_ / rel;
  std::error_code ec;
  // Checked here so the error can name both the file and the scene that lists it.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = displayRoot_ + "/" + rel + ": file not found (scene \"" + scenes_[buildIndex] + "\" of " + displayRoot_ +
            "/build.json)";
    return nullptr;
  }
  // The build takes its own share of the cache, which stays alive even if this source goes first.
  return std::make_unique<SceneFileBuild>(file, displayRoot_ + "/" + rel, prefabs_);
}

}  // namespace eng
