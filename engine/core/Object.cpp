/*
 * Gives each Object a slot in one process-wide table and turns handles back into pointers.
 * Construction takes a slot through Acquire, ReleaseHandle empties it, and Resolve compares
 * generations before returning the object. The table has no lock, so these calls must not overlap
 * across threads.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<uint32_t> free;
};
SlotTable& Table() {
  static SlotTable t;
  return t;
}

Handle Acquire(Object* o) {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = o;
  return {index, t.slots[index].generation};
}
}  // namespace

Object::Object() : handle_(Acquire(this)) {}
Object::Object(const Object&) : handle_(Acquire(this)) {}
Object& Object::operator=(const Object&) { return *this; }

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
  // The engine can call this before the destructor does; a second pass would put the index on the
  // free list twice, and two new objects would share one slot.
  if (released_) return;
  released_ = true;
  SlotTable& t = Table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  ++s.generation;  // never wraps in practice: 4 billion objects in one slot
  t.free.push_back(handle_.index);
}

Object* Object::Resolve(Handle h) {
  if (h.index == 0) return nullptr;
  SlotTable& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace eng
