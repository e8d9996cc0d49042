#pragma once
// The preference store: integer and text values by case-sensitive key, kept in an SQLite file.
// Every write is committed before it returns; reads come from an in-memory copy, so a read
// costs one hash lookup. One namespace: a key holds the type of its last write. Main thread only.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefStore {
 public:
  /// Opens (creating folders and the file if needed) the store at `file`. A file that is not a
  /// valid store is renamed to "<file>.corrupt-<YYYYMMDD-HHMMSS>[-n]" with its -wal/-shm files,
  /// never deleted, with one error line in the log; play then starts from an empty store.
  /// Never returns null: when no file can be used at all, the store lives in memory only.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);
  /// Closes cleanly: checkpoints the write-ahead log into the main file.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// 0 when the key is absent or holds text.
  int GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Int ? it->second.i : 0;
  }
  /// "" when the key is absent or holds an integer.
  std::string GetString(std::string_view key) const;
  /// Committed to the file before it returns; true when it was. A write that is not committed
  /// (the disk is full, the store is read-only or in memory only) gets an error line in the log,
  /// and the value is kept for this run; `saveError()` says why.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  /// Why the last write that failed was not committed.
  const std::string& saveError() const { return saveError_; }

  enum class Kind { Absent, Int, String };
  Kind KindOf(std::string_view key) const;

  /// One write of a batch: an integer (kind Int) or a text (kind String).
  struct Change {
    std::string key;
    Kind kind = Kind::Int;
    int i = 0;
    std::string s;
  };
  /// Writes every change as one SQLite transaction. Either the file takes all of them and the
  /// in-memory copy follows after the commit, or it takes none: nothing changes, in memory or on
  /// disk, one error line is logged and the result is false. A store without a file applies the
  /// changes in memory (as its single writes do). A change of kind Absent is refused whole.
  bool Apply(std::span<const Change> changes);

  struct Contents {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
  };
  /// Every key and value as the game sees them (including writes the file refused).
  Contents Dump() const;

  const std::filesystem::path& file() const { return file_; }
  /// False when the store could not use its file and keeps values in memory only.
  bool persistent() const { return db_ != nullptr; }
  /// True when the file could be read but not written: its values are there, saving is off.
  bool readOnly() const { return readOnly_; }

 private:
  struct Entry {
    Kind kind = Kind::Absent;
    bool saved = true;  // the file holds exactly this value (a new, absent entry trivially)
    int i = 0;
    std::string s;
  };
  // Transparent, so a string_view lookup hashes the view and allocates nothing.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  explicit PrefStore(std::filesystem::path file);
  bool Attach(sqlite3* db);  // adopts an open store file and prepares the writes
  void Close();
  Entry& Slot(std::string_view key);
  bool Save(std::string_view key, Entry& e);
  int Write(std::string_view key, const Entry& e);  // one upsert; the SQLite result code
  bool SaveUnsaved();                               // every value the file does not hold, one transaction
  void Reattach();                                  // the file went away: make a new one with every value
  void MarkSaved(Entry& e, bool saved);
  bool FileMoved(bool now = false);  // the file at file_ is no longer the one open (logs it)

  std::filesystem::path file_;
  Map values_;
  size_t unsaved_ = 0;  // entries whose value the file does not hold
  static constexpr std::chrono::milliseconds kMoveCheckInterval{100};
  std::chrono::steady_clock::time_point nextMoveCheck_{};
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  std::string offReason_;  // why there is no file to write (db_ == nullptr)
  std::string saveError_;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setText_ = nullptr;

  friend struct PrefStoreOpener;
};

}  // namespace eng
