#pragma once
// The game's preference store: integer and text values by case-sensitive key. Every write is
// committed before it returns; reads come from memory. Backed by PrefStore (SQLite) in the
// engine's data directory, opened when the engine starts and closed when it shuts down.
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace eng {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int absent = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view absent = "");
  static void SetString(std::string_view key, std::string_view value);
  static PrefStore::Contents Dump();
  /// The open store (the engine's); nullptr before the engine starts.
  static PrefStore* Store();

  /// Writes that land together or not at all (one store transaction, PrefStore::Apply):
  ///   PlayerPrefs::Batch().SetInt("TotalCoins", 0).SetInt("1Vehicle1", 1).Commit()
  class Batch {
   public:
    Batch& SetInt(std::string_view key, int value);
    Batch& SetString(std::string_view key, std::string_view value);
    /// True when every write was committed; false (and nothing written) otherwise.
    bool Commit();

   private:
    std::vector<PrefStore::Change> changes_;
  };
};

}  // namespace eng
