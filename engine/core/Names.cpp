#include "engine/core/Names.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

namespace {

// Readers (every send by text, every NameOf) take no lock and allocate nothing: names are only
// ever added, so the table is an insert-only open-addressing hash of pointers to entries that
// never move. Writers take the mutex; they publish an entry with a release store, and grow by
// building a bigger table and publishing it whole. Old tables stay alive, since a reader may
// still be probing one (they add up to less than the current one).
struct Entry {
  std::string text;
  size_t hash;
  NameId id;
};

struct Slots {
  size_t mask;
  std::unique_ptr<std::atomic<const Entry*>[]> slot;
  explicit Slots(size_t capacity) : mask(capacity - 1), slot(new std::atomic<const Entry*>[capacity]) {
    for (size_t i = 0; i < capacity; ++i) slot[i].store(nullptr, std::memory_order_relaxed);
  }
};

constexpr size_t kChunkBits = 10;
constexpr size_t kChunkSize = size_t(1) << kChunkBits;
constexpr size_t kChunks = 4096;  // room for four million names

struct NameTable {
  std::mutex writer;  // names may be interned from static initialisers and helper threads
  std::atomic<const Slots*> slots{nullptr};
  std::vector<std::unique_ptr<Slots>> tables;  // the current one last
  std::deque<Entry> entries;                   // deque: entries stay put as it grows
  std::atomic<const Entry*>* byId[kChunks] = {};  // id -> entry, in chunks allocated on demand
  std::atomic<uint32_t> count{1};                  // id 0 is "no name"
  const Entry none{std::string(), 0, 0};

  NameTable() {
    tables.push_back(std::make_unique<Slots>(1024));
    slots.store(tables.back().get(), std::memory_order_release);
  }
  ~NameTable() {
    for (auto* chunk : byId) delete[] chunk;
  }
};

NameTable& Table() {
  static NameTable table;
  return table;
}

// FNV-1a: names are short, and this beats the library's hash on a few bytes.
size_t HashOf(std::string_view name) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
  return size_t(h ^ (h >> 29));
}

NameId Probe(const Slots& s, std::string_view name, size_t hash) {
  for (size_t i = hash & s.mask;; i = (i + 1) & s.mask) {
    const Entry* e = s.slot[i].load(std::memory_order_acquire);
    if (!e) return 0;  // the table is never more than half full, so an empty slot ends the probe
    if (e->hash == hash && e->text == name) return e->id;
  }
}

void Place(Slots& s, const Entry* e) {
  size_t i = e->hash & s.mask;
  while (s.slot[i].load(std::memory_order_relaxed)) i = (i + 1) & s.mask;
  s.slot[i].store(e, std::memory_order_release);
}

}  // namespace

NameId FindName(std::string_view name) {
  NameTable& t = Table();
  return Probe(*t.slots.load(std::memory_order_acquire), name, HashOf(name));
}

NameId Intern(std::string_view name) {
  NameTable& t = Table();
  const size_t hash = HashOf(name);
  if (NameId id = Probe(*t.slots.load(std::memory_order_acquire), name, hash)) return id;
  std::lock_guard lock(t.writer);
  Slots* cur = t.tables.back().get();
  if (NameId id = Probe(*cur, name, hash)) return id;  // interned by another thread meanwhile
  const NameId id = t.count.load(std::memory_order_relaxed);
  const Entry* e = &t.entries.emplace_back(Entry{std::string(name), hash, id});
  std::atomic<const Entry*>*& chunk = t.byId[id >> kChunkBits];
  if (!chunk) {
    chunk = new std::atomic<const Entry*>[kChunkSize];  // lives as long as the table
    for (size_t i = 0; i < kChunkSize; ++i) chunk[i].store(nullptr, std::memory_order_relaxed);
  }
  chunk[id & (kChunkSize - 1)].store(e, std::memory_order_release);
  if (2 * size_t(id) > cur->mask) {  // keep the load at most one half
    auto bigger = std::make_unique<Slots>(2 * (cur->mask + 1));
    for (const Entry& old : t.entries) Place(*bigger, &old);
    t.tables.push_back(std::move(bigger));
    t.slots.store(t.tables.back().get(), std::memory_order_release);
  } else {
    Place(*cur, e);
  }
  t.count.store(id + 1, std::memory_order_release);
  return id;
}

const std::string& NameOf(NameId id) {
  NameTable& t = Table();
  if (id == 0 || id >= t.count.load(std::memory_order_acquire)) return t.none.text;
  return t.byId[id >> kChunkBits][id & (kChunkSize - 1)].load(std::memory_order_acquire)->text;
}

uint32_t NameCount() { return Table().count.load(std::memory_order_acquire); }

}  // namespace eng
