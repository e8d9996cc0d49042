#include "engine/prefs/PrefStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Marks a file as ours in the SQLite header, so a foreign database is told apart from a store.
constexpr int kApplicationId = 0x54724b50;  // "TrKP"
constexpr int kSchemaVersion = 1;
// Kind codes in the file (also the 1 and 2 written by kSetInt and kSetText). WITHOUT ROWID: the
// key is the only b-tree, so an upsert touches one.
constexpr int kKindInt = 1;
constexpr int kKindText = 2;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "int_value INTEGER, "
    "text_value TEXT) WITHOUT ROWID";
constexpr const char* kSetInt =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, ?2, NULL) "
    "ON CONFLICT (key) DO UPDATE SET kind = 1, int_value = excluded.int_value, text_value = NULL";
constexpr const char* kSetText =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 2, NULL, ?2) "
    "ON CONFLICT (key) DO UPDATE SET kind = 2, int_value = NULL, text_value = excluded.text_value";

// How an attempt to use a file as a store ended.
enum class Verdict {
  Ok,
  NotAStore,    // the file's content is wrong: move it aside and start empty
  Unavailable,  // the file may be fine but cannot be used now (locked, I/O, permissions)
};

struct Attempt {
  Verdict verdict = Verdict::Ok;
  std::string reason;
  sqlite3* db = nullptr;
};

std::string Quoted(const fs::path& p) { return fmt::format("\"{}\"", p.string()); }

// Only errors about the bytes of the file make it "not a store"; anything else is left alone,
// since moving aside a good store that is merely locked or on a full disk would lose progress.
Verdict Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Verdict::NotAStore;
    default:
      return Verdict::Unavailable;
  }
}

Attempt Fail(sqlite3* db, Verdict v, std::string reason) {
  sqlite3_close(db);
  return {v, std::move(reason), nullptr};
}

Attempt FailRc(sqlite3* db, int rc, std::string_view what) {
  std::string reason = fmt::format("{}: {}", what, sqlite3_errstr(rc));
  if (db && sqlite3_extended_errcode(db) == rc && std::strcmp(sqlite3_errmsg(db), sqlite3_errstr(rc)) != 0)
    reason += fmt::format(" ({})", sqlite3_errmsg(db));
  return Fail(db, Classify(rc), std::move(reason));
}

// Runs a statement with no parameters; calls `row` for each result row.
template <typename RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
  return Query(db, sql, [](sqlite3_stmt*) {});
}

std::string Text(sqlite3_stmt* stmt, int col) {
  const unsigned char* t = sqlite3_column_text(stmt, col);
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(stmt, col)))
           : std::string();
}

// True when the table holds exactly the columns this version writes.
bool SchemaMatches(sqlite3* db, int& rc) {
  struct Column {
    const char* name;
    const char* type;
    int pk;
  };
  static const Column expected[] = {
      {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"int_value", "INTEGER", 0}, {"text_value", "TEXT", 0}};
  size_t n = 0;
  bool same = true;
  rc = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    if (n >= std::size(expected) || Text(s, 1) != expected[n].name || Text(s, 2) != expected[n].type ||
        sqlite3_column_int(s, 5) != expected[n].pk)
      same = false;
    ++n;
  });
  return rc == SQLITE_OK && same && n == std::size(expected);
}

int PragmaInt(sqlite3* db, const char* sql, int& rc) {
  int v = 0;
  rc = Query(db, sql, [&](sqlite3_stmt* s) { v = sqlite3_column_int(s, 0); });
  return v;
}

// Opens `file` as a store, creating the schema in a new file, and hands every value to `load`.
template <typename Load>
Attempt TryOpen(const fs::path& file, Load&& load) {
  std::error_code ec;
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec))
    return {Verdict::NotAStore, "not a regular file", nullptr};

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, Verdict::Unavailable, std::string("cannot open: ") + sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // Until the file is known to be a store, closing must not checkpoint or remove its -wal:
  // a file that is moved aside keeps the bytes it had.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A second game instance holding the file waits briefly instead of failing at once.
  sqlite3_busy_timeout(db, 2000);

  // The first read of the header: garbage bytes fail here with SQLITE_NOTADB. A hot
  // write-ahead log left by a killed process is recovered here too.
  int tables = PragmaInt(db, "SELECT count(*) FROM sqlite_master", rc);
  if (rc != SQLITE_OK) return FailRc(db, rc, "unreadable");
  int appId = PragmaInt(db, "PRAGMA application_id", rc);
  if (rc != SQLITE_OK) return FailRc(db, rc, "unreadable");
  int version = PragmaInt(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return FailRc(db, rc, "unreadable");

  if (tables == 0 && (appId == 0 || appId == kApplicationId)) {
    // A new (or empty) file. WAL must be chosen outside a transaction; the schema and the
    // header marks are one transaction, so a kill here leaves either nothing or a whole store.
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return FailRc(db, rc, "cannot set WAL");
    std::string create = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id={}; PRAGMA user_version={}; COMMIT",
                                     kCreateTable, kApplicationId, kSchemaVersion);
    if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      Attempt a = FailRc(db, rc, "cannot create the table");
      a.verdict = Verdict::Unavailable;  // the file was empty; nothing to move aside
      return a;
    }
  } else {
    if (appId != kApplicationId)
      return Fail(db, Verdict::NotAStore, fmt::format("a database of another program (application id {})", appId));
    if (version != kSchemaVersion)
      return Fail(db, Verdict::NotAStore, fmt::format("schema version {}, expected {}", version, kSchemaVersion));
    bool same = SchemaMatches(db, rc);
    if (rc != SQLITE_OK) return FailRc(db, rc, "unreadable schema");
    if (!same) return Fail(db, Verdict::NotAStore, "the prefs table has other columns");
    std::string check;
    rc = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
      if (check.empty()) check = Text(s, 0);
    });
    if (rc != SQLITE_OK) return FailRc(db, rc, "integrity check failed");
    if (check != "ok") return Fail(db, Verdict::NotAStore, fmt::format("damaged: {}", check));
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return FailRc(db, rc, "cannot set WAL");
  }
  if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return FailRc(db, rc, "cannot set synchronous");

  rc = Query(db, "SELECT key, kind, int_value, text_value FROM prefs", [&](sqlite3_stmt* s) {
    int kind = sqlite3_column_int(s, 1);
    if (kind == kKindInt)
      load(Text(s, 0), PrefStore::Kind::Int, int(sqlite3_column_int64(s, 2)), std::string());
    else if (kind == kKindText)
      load(Text(s, 0), PrefStore::Kind::String, 0, Text(s, 3));
  });
  if (rc != SQLITE_OK) return FailRc(db, rc, "cannot read the values");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Verdict::Ok, {}, db};
}

// Reads every value of a store that cannot be opened for writing (a read-only folder or file,
// another user's file): first as a plain read-only connection, which needs the -shm beside it,
// then as an immutable file, which needs nothing written at all.
template <typename Load>
Attempt TryReadOnly(const fs::path& file, Load&& load) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {Verdict::Unavailable, "no file to read", nullptr};
  Attempt last;
  for (const char* mode : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    // Percent-escape what a URI path cannot hold as is.
    std::string path;
    for (char c : file.string()) {
      if (c == '%' || c == '?' || c == '#') path += fmt::format("%{:02X}", (unsigned char)c);
      else path += c;
    }
    const std::string u = "file:" + path + "?" + mode;
    int rc = sqlite3_open_v2(u.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      last = Fail(db, Verdict::Unavailable, std::string("cannot open: ") + sqlite3_errstr(rc));
      continue;
    }
    sqlite3_extended_result_codes(db, 1);
    int appId = PragmaInt(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
      last = FailRc(db, rc, "unreadable");
      last.verdict = Verdict::Unavailable;  // never moved aside: it could not be checked
      continue;
    }
    int version = PragmaInt(db, "PRAGMA user_version", rc);
    bool same = rc == SQLITE_OK && SchemaMatches(db, rc);
    if (appId != kApplicationId || version != kSchemaVersion || !same)
      return Fail(db, Verdict::Unavailable, "not a preference store of this version");
    rc = Query(db, "SELECT key, kind, int_value, text_value FROM prefs", [&](sqlite3_stmt* s) {
      int kind = sqlite3_column_int(s, 1);
      if (kind == kKindInt) load(Text(s, 0), PrefStore::Kind::Int, int(sqlite3_column_int64(s, 2)), std::string());
      else if (kind == kKindText) load(Text(s, 0), PrefStore::Kind::String, 0, Text(s, 3));
    });
    sqlite3_close(db);
    if (rc != SQLITE_OK) return {Verdict::Unavailable, std::string("cannot read the values: ") + sqlite3_errstr(rc), nullptr};
    return {Verdict::Ok, {}, nullptr};
  }
  return last;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames `file` and its -wal/-shm companions to "<file>.corrupt-<stamp>[-n]" (the first name
// none of the three uses). Returns the new main path, or an empty path and `error`.
fs::path MoveAside(const fs::path& file, std::string& error) {
  char stamp[32];
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
  fs::path aside = base;
  for (int n = 1; Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm")); ++n)
    aside = WithSuffix(base, fmt::format("-{}", n));

  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = fmt::format("cannot rename it to {}: {}", Quoted(aside), ec.message());
    return {};
  }
  // A write-ahead log left beside a new file would be replayed into it, so it must go too.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = WithSuffix(file, suffix);
    if (!Exists(from)) continue;
    fs::rename(from, WithSuffix(aside, suffix), ec);
    if (ec) {
      error = fmt::format("moved it to {} but cannot move {}: {}", Quoted(aside), Quoted(from), ec.message());
      return {};
    }
  }
  return aside;
}

// SQLite's own first bytes. Checked before SQLite sees the file, so that it neither recovers
// nor rewrites a -wal or -shm lying beside a file that is not a database at all.
bool HasSqliteHeader(const fs::path& file, std::string& reason) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size == 0) return true;  // absent or empty: a new store
  static const char kMagic[16] = "SQLite format 3";  // with its terminating NUL: 16 bytes
  char head[16] = {};
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return true;  // unreadable for now: SQLite reports why
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0) return true;
  reason = "not an SQLite database";
  return false;
}

}  // namespace

struct PrefStoreOpener {
  static auto Loader(PrefStore& store) {
    return [&store](std::string key, PrefStore::Kind kind, int i, std::string s) {
      PrefStore::Entry& e = store.values_[std::move(key)];
      e = {kind, true, i, std::move(s)};
    };
  }
  static Attempt Open(PrefStore& store) {
    store.values_.clear();
    return TryOpen(store.file_, Loader(store));
  }
  static Attempt OpenReadOnly(PrefStore& store) {
    store.values_.clear();
    Attempt a = TryReadOnly(store.file_, Loader(store));
    if (a.verdict != Verdict::Ok) store.values_.clear();
    return a;
  }
};

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {}

PrefStore::~PrefStore() {
  if (db_ && FileMoved(true)) Reattach();
  if (db_ && unsaved_ > 0 && !SaveUnsaved())
    Log::Error(fmt::format("PrefStore: {} value(s) that {} refused are lost at exit", unsaved_, Quoted(file_)));
  Close();
}

void PrefStore::Close() {
  sqlite3_finalize(setInt_);
  sqlite3_finalize(setText_);
  setInt_ = setText_ = nullptr;
  // Closing the last connection checkpoints the write-ahead log into the main file and
  // removes the -wal and -shm files.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefStore::Attach(sqlite3* db) {
  db_ = db;
  int rc = sqlite3_prepare_v3(db, kSetInt, -1, SQLITE_PREPARE_PERSISTENT, &setInt_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, kSetText, -1, SQLITE_PREPARE_PERSISTENT, &setText_, nullptr);
  if (rc == SQLITE_OK) return true;
  Log::Error(fmt::format("PrefStore: cannot prepare writes to {} ({}); preferences are kept in memory only",
                         Quoted(file_), sqlite3_errmsg(db)));
  Close();
  return false;
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& file) {
  std::unique_ptr<PrefStore> store(new PrefStore(file));
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec && !fs::is_regular_file(file)) {
    store->offReason_ = fmt::format("cannot create the folder of {} ({})", Quoted(file), ec.message());
    Log::Error(fmt::format("PrefStore: {}; preferences are kept in memory only", store->offReason_));
    return store;
  }

  Attempt a;
  if (!HasSqliteHeader(file, a.reason)) a.verdict = Verdict::NotAStore;
  else a = PrefStoreOpener::Open(*store);
  if (a.verdict == Verdict::NotAStore) {
    store->values_.clear();
    std::string error;
    fs::path aside = MoveAside(file, error);
    if (aside.empty()) {
      Log::Error(fmt::format("PrefStore: {} is not a valid preference store ({}) and {}; preferences are kept "
                             "in memory only",
                             Quoted(file), a.reason, error));
      return store;
    }
    Log::Error(fmt::format("PrefStore: {} is not a valid preference store ({}); moved it aside to {} and "
                           "starting from an empty store",
                           Quoted(file), a.reason, Quoted(aside)));
    a = PrefStoreOpener::Open(*store);
  }
  if (a.verdict != Verdict::Ok) {
    store->values_.clear();
    // A store that cannot be written may still be read: the player keeps the saved progress.
    if (PrefStoreOpener::OpenReadOnly(*store).verdict == Verdict::Ok) {
      store->readOnly_ = true;
      store->offReason_ = fmt::format("{} is read-only ({})", Quoted(file), a.reason);
      Log::Error(fmt::format("PrefStore: cannot write {} ({}); its {} saved value(s) are read, but saving is off "
                             "for this run",
                             Quoted(file), a.reason, store->values_.size()));
      return store;
    }
    store->offReason_ = fmt::format("cannot use {} ({})", Quoted(file), a.reason);
    Log::Error(fmt::format("PrefStore: {}; preferences are kept in memory only", store->offReason_));
    return store;
  }
  if (!store->Attach(a.db)) store->offReason_ = fmt::format("cannot prepare writes to {}", Quoted(file));
  return store;
}

std::string PrefStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::String ? it->second.s : std::string();
}

PrefStore::Kind PrefStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second.kind : Kind::Absent;
}

PrefStore::Entry& PrefStore::Slot(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  return it->second;
}

bool PrefStore::SetInt(std::string_view key, int value) {
  Entry& e = Slot(key);
  if (e.kind == Kind::Int && e.i == value && e.saved) return true;
  e.kind = Kind::Int;
  e.i = value;
  e.s.clear();
  return Save(key, e);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  Entry& e = Slot(key);
  if (e.kind == Kind::String && e.s == value && e.saved) return true;
  e.kind = Kind::String;
  e.i = 0;
  e.s.assign(value);
  return Save(key, e);
}

void PrefStore::MarkSaved(Entry& e, bool saved) {
  if (e.saved != saved) saved ? --unsaved_ : ++unsaved_;
  e.saved = saved;
}

int PrefStore::Write(std::string_view key, const Entry& e) {
  sqlite3_stmt* stmt = e.kind == Kind::Int ? setInt_ : setText_;
  sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (e.kind == Kind::Int) sqlite3_bind_int(stmt, 2, e.i);
  else sqlite3_bind_text(stmt, 2, e.s.data(), int(e.s.size()), SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc;
}

bool PrefStore::Save(std::string_view key, Entry& e) {
  MarkSaved(e, false);
  if (!db_) {
    // Said every time: the player must not believe a value is saved when nothing is.
    saveError_ = "saving is off: " + (offReason_.empty() ? std::string("no store file") : offReason_);
    Log::Error(fmt::format("PrefStore: could not save \"{}\" ({}); the value is kept for this run", key, saveError_));
    return false;
  }
  // One statement outside BEGIN is its own transaction: committed when the step returns.
  int rc = Write(key, e);
  if (rc != SQLITE_DONE) {
    std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    saveError_ = fmt::format("{} refused it: {}", Quoted(file_), message);
    Log::Error(fmt::format("PrefStore: could not save \"{}\" to {} ({}); the value is kept for this run", key,
                           Quoted(file_), message));
    return false;
  }
  MarkSaved(e, true);
  if (FileMoved()) {
    Reattach();
    if (!db_ || !e.saved) {
      saveError_ = fmt::format("{} was replaced and cannot be recreated", Quoted(file_));
      return false;
    }
  } else if (unsaved_ > 0) {
    // The file takes writes again: catch up on those it refused.
    size_t count = unsaved_;
    if (SaveUnsaved())
      Log::Info(fmt::format("PrefStore: saved {} value(s) to {} that earlier writes could not save", count,
                            Quoted(file_)));
    else
      Log::Error(fmt::format("PrefStore: {} value(s) that earlier writes could not save are still not saved to {} "
                             "({}); they are kept for this run",
                             count, Quoted(file_), sqlite3_errmsg(db_)));
  }
  return true;
}

bool PrefStore::Apply(std::span<const Change> changes) {
  for (const Change& c : changes)
    if (c.kind == Kind::Absent) {
      Log::Error(fmt::format("PrefStore: a batch write of \"{}\" names no value type; nothing was saved", c.key));
      return false;
    }
  if (db_ && FileMoved(true)) Reattach();
  if (db_) {
    const auto fail = [&](std::string_view key) {
      std::string message = sqlite3_errmsg(db_);
      if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
      Log::Error(fmt::format("PrefStore: could not save {} value(s) together to {} ({}{}); none was saved",
                             changes.size(), Quoted(file_), message,
                             key.empty() ? std::string() : fmt::format(", at \"{}\"", key)));
      return false;
    };
    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail({});
    for (const Change& c : changes) {
      const Entry e{c.kind, false, c.i, c.s};
      if (Write(c.key, e) != SQLITE_DONE) return fail(c.key);
    }
    if (Exec(db_, "COMMIT") != SQLITE_OK) return fail({});
  }
  // Only now, after the commit, does the game see the new values.
  for (const Change& c : changes) {
    Entry& e = Slot(c.key);
    e.kind = c.kind;
    e.i = c.kind == Kind::Int ? c.i : 0;
    e.s = c.kind == Kind::String ? c.s : std::string();
    MarkSaved(e, db_ != nullptr);
  }
  return true;
}

bool PrefStore::FileMoved(bool now) {
  // SQLite goes on writing into a file that was deleted under it; only this check notices. It
  // costs a stat() (as much as a sixth of a write), so a burst of writes checks once per interval;
  // a write seen later still reaches the new file, since Reattach writes every value.
  auto t = std::chrono::steady_clock::now();
  if (!now && t < nextMoveCheck_) return false;
  nextMoveCheck_ = t + kMoveCheckInterval;
  int moved = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (!moved) return false;
  Log::Error(fmt::format("PrefStore: {} was removed or replaced while open; writing the current values to a "
                         "new store there",
                         Quoted(file_)));
  return true;
}

bool PrefStore::SaveUnsaved() {
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
  for (auto& [key, e] : values_) {
    if (e.saved) continue;
    if (Write(key, e) != SQLITE_DONE) {
      if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
      return false;
    }
  }
  if (Exec(db_, "COMMIT") != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  }
  for (auto& [key, e] : values_) e.saved = true;
  unsaved_ = 0;
  return true;
}

void PrefStore::Reattach() {
  // The open file is gone from its path; closing it must not checkpoint into or delete whatever
  // -wal now sits at that path.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Close();
  for (auto& [key, e] : values_) MarkSaved(e, false);
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  Attempt a = TryOpen(file_, [](std::string, Kind, int, std::string) {});
  if (a.verdict != Verdict::Ok) {
    offReason_ = fmt::format("cannot recreate {} ({})", Quoted(file_), a.reason);
    Log::Error(fmt::format("PrefStore: {}; preferences are kept in memory only", offReason_));
    return;
  }
  if (Attach(a.db) && !SaveUnsaved())
    Log::Error(fmt::format("PrefStore: cannot write the current values to {} ({}); they are kept for this run",
                           Quoted(file_), sqlite3_errmsg(db_)));
}

PrefStore::Contents PrefStore::Dump() const {
  Contents c;
  for (const auto& [key, e] : values_) {
    if (e.kind == Kind::Int) c.ints.emplace(key, e.i);
    else if (e.kind == Kind::String) c.strings.emplace(key, e.s);
  }
  return c;
}

}  // namespace eng
