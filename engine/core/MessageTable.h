#pragma once
// Internal to the engine: who receives a message by name on an object. Objects whose components
// are of the same types in the same order share one table, built once from the types' own method
// tables the first time such an object is sent a message; an object only holds a pointer to it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Names.h"
#include "engine/core/Value.h"

namespace eng {

class Component;
class TypeInfo;

struct MessageTableEntry {
  uint32_t count = 0;
  uint32_t first = 0;  // one receiver: its component index; more: the first in the table's `many`
  bool (*invoke)(Component* self, const Value& arg, Value* result) = nullptr;  // one receiver only
};

struct MessageTable {
  using Thunk = bool (*)(Component* self, const Value& arg, Value* result);
  using Entry = MessageTableEntry;
  struct Receiver {
    uint32_t index;  // in the object's component list
    Thunk invoke;
  };
  /// The receivers of a name; nullptr when no component has a method of that name.
  const Entry* Find(NameId id) const {
    if (id >= byName.size()) return nullptr;
    const Entry& e = byName[id];
    return e.count ? &e : nullptr;
  }
  std::vector<Entry> byName;    // by name id, up to the largest method id of the types
  std::vector<Receiver> many;   // names with several receivers, each in component order
};

/// The tables of one engine, by the list of component types (null for a component being
/// destroyed or of no registered type). Tables live as long as the engine.
class MessageTables {
 public:
  const MessageTable& For(const std::vector<std::unique_ptr<Component>>& components);
  size_t size() const { return tables_.size(); }

 private:
  struct KeyHash {
    size_t operator()(const std::vector<const TypeInfo*>& key) const noexcept;
  };
  std::vector<const TypeInfo*> key_;  // reused, so a lookup allocates nothing
  std::unordered_map<std::vector<const TypeInfo*>, std::unique_ptr<MessageTable>, KeyHash> tables_;
};

}  // namespace eng
