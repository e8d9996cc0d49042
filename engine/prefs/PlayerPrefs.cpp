/*
 * Gives static access to the one preference store the running engine has open. The system
 * publishes its store through a static pointer, and the accessors reach it through Require, which
 * throws when none is open; Store returns null instead. Batches collect changes in memory and hand
 * them to the store together.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Owns the engine's store: opened with the engine, closed (WAL checkpointed) at shutdown.
class PrefsSystem final : public System {
 public:
  explicit PrefsSystem(Engine& e) {
    const auto dir = e.config().dataDir;
    store_ = PrefStore::Open(dir.empty() ? std::filesystem::path() : dir / "prefs.sqlite");
    current_ = store_.get();
  }
  ~PrefsSystem() override {
    // The comparison protects a newer engine's store: if another system has published its own
    // since, the pointer is left alone.
    if (current_ == store_.get()) current_ = nullptr;
  }
  void OnShutdown() override {
    // The pointer is cleared before the store is destroyed, so later accesses fail in Require
    // rather than reach a dead object.
    if (current_ == store_.get()) current_ = nullptr;
    store_.reset();
  }
  static PrefStore* current_;

 private:
  std::unique_ptr<PrefStore> store_;
};
PrefStore* PrefsSystem::current_ = nullptr;

// First of all systems: everything else may read settings when it starts.
TRUCK_SYSTEM(PrefsSystem, -1000);

PrefStore& Require() {
  if (!PrefsSystem::current_) throw std::logic_error("the preference store is not open (no engine running)");
  return *PrefsSystem::current_;
}
}  // namespace

PrefStore* PlayerPrefs::Store() { return PrefsSystem::current_; }

int PlayerPrefs::GetInt(std::string_view key, int absent) {
  PrefStore& s = Require();
  if (absent == 0) return s.GetInt(key);  // the common case: one lookup
  // A key holding a string counts as absent: asking for it with a default of 5 gives 5.
  return s.KindOf(key) == PrefStore::Kind::Int ? s.GetInt(key) : absent;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Require().SetInt(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view absent) {
  PrefStore& s = Require();
  return s.KindOf(key) == PrefStore::Kind::String ? s.GetString(key) : std::string(absent);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Require().SetString(key, value); }

PlayerPrefs::Batch& PlayerPrefs::Batch::SetInt(std::string_view key, int value) {
  // Key and text are copied, so the caller's views need not outlive this call.
  changes_.push_back({std::string(key), PrefStore::Kind::Int, value, {}});
  return *this;
}

PlayerPrefs::Batch& PlayerPrefs::Batch::SetString(std::string_view key, std::string_view value) {
  changes_.push_back({std::string(key), PrefStore::Kind::String, 0, std::string(value)});
  return *this;
}

bool PlayerPrefs::Batch::Commit() {
  const bool ok = Require().Apply(changes_);
  // The list is emptied even when Apply reports failure, so a retry must add the changes again. If
  // Require throws, they are kept.
  changes_.clear();
  return ok;
}

PrefStore::Contents PlayerPrefs::Dump() { return Require().Dump(); }

}  // namespace eng
