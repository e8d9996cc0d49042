#pragma once
// The game's preference store: integer and text values by case-sensitive key. Every write is
// committed before it returns; reads come from memory. Backed by PrefStore (SQLite) in the
// engine's data directory, opened when the engine starts and closed when it shuts down.
#include <string>
#include <string_view>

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
};

}  // namespace eng
