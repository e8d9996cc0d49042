/*
 * Groups the methods of an object's components by name id, so a message finds its receivers by
 * array index. For writes the components' types into key_, returns the stored table on a hit, and
 * builds and stores one on a miss. Because key_ is shared scratch, calls on one MessageTables must
 * not overlap.
 */
#include "engine/core/MessageTable.h"

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace eng {

size_t MessageTables::KeyHash::operator()(const std::vector<const TypeInfo*>& key) const noexcept {
  uint64_t h = 1469598103934665603ull;
  for (const TypeInfo* t : key) h = (h ^ reinterpret_cast<uintptr_t>(t)) * 0x9E3779B97F4A7C15ull;
  return size_t(h ^ (h >> 31));
}

const MessageTable& MessageTables::For(const std::vector<std::unique_ptr<Component>>& components) {
  key_.clear();
  // A null still takes a place in the key, so position i stays the component's index.
  for (const auto& c : components) key_.push_back(c->destroying_ || !c->type_ ? nullptr : c->type_);
  if (auto it = tables_.find(key_); it != tables_.end()) return *it->second;

  // Receivers per name, in component order.
  std::vector<std::vector<MessageTable::Receiver>> byName;
  for (uint32_t i = 0; i < key_.size(); ++i) {
    const TypeInfo* t = key_[i];
    if (!t) continue;
    for (const MethodInfo* m : t->methods()) {
      if (m->isStatic || !m->id) continue;
      if (byName.size() <= m->id) byName.resize(m->id + 1);
      byName[m->id].push_back({i, m->invoke});
    }
  }
  auto table = std::make_unique<MessageTable>();
  table->byName.resize(byName.size());
  for (size_t id = 0; id < byName.size(); ++id) {
    const auto& list = byName[id];
    MessageTable::Entry& e = table->byName[id];
    e.count = uint32_t(list.size());
    // A lone receiver at component 2 gets first = 2. Receivers at components 0 and 2, with 3 items
    // already in many, get count = 2 and first = 3.
    if (list.size() == 1) {
      e.first = list[0].index;
      e.invoke = list[0].invoke;
    } else if (!list.empty()) {
      e.first = uint32_t(table->many.size());
      table->many.insert(table->many.end(), list.begin(), list.end());
    }
  }
  return *tables_.emplace(key_, std::move(table)).first->second;
}

}  // namespace eng
