#include "engine/core/Names.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace eng {

namespace {
struct NameTable {
  std::mutex mutex;  // names may be interned from static initialisers and helper threads
  std::unordered_map<std::string, NameId> ids;
  std::deque<std::string> texts{std::string()};  // deque: references stay valid as it grows
};
NameTable& Table() {
  static NameTable table;
  return table;
}
}  // namespace

NameId Intern(std::string_view name) {
  NameTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  const NameId id = static_cast<NameId>(t.texts.size());
  t.texts.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

NameId FindName(std::string_view name) {
  NameTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(std::string(name));
  return it == t.ids.end() ? 0 : it->second;
}

const std::string& NameOf(NameId id) {
  NameTable& t = Table();
  std::lock_guard lock(t.mutex);
  return id < t.texts.size() ? t.texts[id] : t.texts[0];
}

uint32_t NameCount() {
  NameTable& t = Table();
  std::lock_guard lock(t.mutex);
  return static_cast<uint32_t>(t.texts.size());
}

}  // namespace eng
