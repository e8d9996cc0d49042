#pragma once
// Plain records loaded by name from content/resources/<Name>.json (tuning tables, settings).
// A record type derives from eng::Record and is registered with Registry::RecordType.
#include <filesystem>
#include <string>
#include <type_traits>

#include "engine/reflect/Registry.h"

namespace eng {

class Resources {
 public:
  /// The record in content/resources/<name>.json of the current engine's content directory.
  /// R's own defaults when the file is absent; a broken file is an error line and the defaults.
  template <class R>
  static R Load(const std::string& name) {
    return LoadFrom<R>(CurrentContentDir(), name);
  }

  /// As Load, from the given content directory.
  template <class R>
  static R LoadFrom(const std::filesystem::path& contentDir, const std::string& name) {
    static_assert(std::is_base_of_v<Record, R> && std::is_default_constructible_v<R>);
    R loaded{};
    if (Read(contentDir, name, &loaded, Registry::Get().Find<R>())) return loaded;
    return R{};  // a broken file may have set some fields before the bad one
  }

 private:
  static std::filesystem::path CurrentContentDir();
  static bool Read(const std::filesystem::path& contentDir, const std::string& name, void* record, const TypeInfo* type);
};

}  // namespace eng
