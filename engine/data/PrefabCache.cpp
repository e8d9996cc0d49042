/*
 * Looks up a prefab by its path and, on the first request, checks the path, reads the file and
 * keeps the result for later calls.
 */
#include "engine/data/PrefabCache.h"

#include "engine/data/ContentFile.h"

namespace eng {

PrefabCache::PrefabCache(std::filesystem::path contentDir, std::string displayRoot)
    : contentDir_(std::move(contentDir)), displayRoot_(std::move(displayRoot)) {}

std::shared_ptr<const PrefabFile> PrefabCache::Get(const std::string& path, std::string& error) {
  // A hit needs no path check: keys enter the map only after passing it.
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  if (!ContentFile::IsPrefabPath(path)) {
    error = "\"" + path + "\" is not a prefab path (prefabs/<Name>.json, no \"..\")";
    return nullptr;
  }
  auto file = std::make_shared<PrefabFile>();
  file->path = path;
  file->display = displayRoot_ + "/" + path;
  if (ContentFile::ReadJson(contentDir_ / path, file->display, file->root, error) != ContentFile::Status::Ok)
    return nullptr;
  // The key "objects" marks a scene file, which has no single root.
  if (!file->root.is_object() || file->root.contains("objects")) {
    error = file->display + ": a prefab file holds one object, its root";
    return nullptr;
  }
  files_.emplace(path, file);
  return file;
}

}  // namespace eng
