/*
 * Fills a caller's record from a JSON file in the resources folder, working from the record's
 * registered type. Read reports whether the whole record was filled; on false the caller discards
 * it, since a bad field can stop the reading partway.
 */
#include "engine/data/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ContentFile.h"

namespace eng {

namespace {
// Records read outside any scene: there is nothing for a reference to name.
struct NoObjects final : RefResolver {
  GameObject* ResolveObject(const json&, std::string& error) override {
    error = "a resource cannot refer to scene objects";
    return nullptr;
  }
};
}  // namespace

// With no engine running the path is empty, so Load looks under the working directory.
std::filesystem::path Resources::CurrentContentDir() {
  return Engine::HasCurrent() ? Engine::Current().config().contentDir : std::filesystem::path();
}

bool Resources::Read(const std::filesystem::path& contentDir, const std::string& name, void* record,
                     const TypeInfo* type) {
  const std::string root = ContentFile::DisplayRoot(contentDir);
  if (!ContentFile::IsPlainName(name)) {
    Log::Error("Resources: \"" + name + "\" is not a plain resource name");
    return false;
  }
  const std::string display = root + "/resources/" + name + ".json";
  if (!type || type->kind != TypeInfo::Kind::Record) {
    Log::Error(display + ": the record type is not registered (Registry::RecordType)");
    return false;
  }
  json doc;
  std::string error;
  // A missing file is no error and stays out of the log, because callers then use the record's
  // defaults; a broken one is logged.
  switch (ContentFile::ReadJson(contentDir / "resources" / (name + ".json"), display, doc, error)) {
    case ContentFile::Status::Ok: break;
    case ContentFile::Status::Missing: return false;
    case ContentFile::Status::Broken: Log::Error(error); return false;
  }
  NoObjects refs;
  if (!codec_detail::ReadRecord(doc, record, *type, refs, error)) {
    Log::Error(display + ": " + type->name + ": " + error);
    return false;
  }
  return true;
}

}  // namespace eng
