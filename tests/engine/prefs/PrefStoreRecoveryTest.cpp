// Files that are not a store are moved aside, never deleted; failed writes are logged and kept.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::Log;
using eng::LogLevel;
using eng::PrefStore;

using testsupport::ErrorsSince;

void WriteBytes(const fs::path& p, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream out(p, std::ios::binary | std::ios::out | mode);
  out << bytes;
}

// The fixed seed yields the same bytes on every run, so a failing case repeats and a test can
// rebuild the expected content by calling this again.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// Appends to the file name instead of adding a path component: "prefs.db" with "-wal" becomes
// "prefs.db-wal", the name SQLite looks for beside the database.
fs::path Sibling(const fs::path& p, std::string_view suffix) { return fs::path(p.string() + std::string(suffix)); }

void RawExec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The store closes on return, which leaves the values in the main file with no -wal beside it. The
// cases below rely on that when they cut or overwrite the main file alone.
void MakeStore(const fs::path& file, int keys) {
  auto store = PrefStore::Open(file);
  for (int i = 0; i < keys; ++i) store->SetString(fmt::format("key{}", i), std::string(40, char('a' + i % 26)));
}

// The name becomes part of the generated test name, so it must be unique and hold only letters,
// digits and underscores. make builds the bad file at the given path, with any -wal and -shm
// beside it.
struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
};

const BadFile kBadFiles[] = {
    {"RandomBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
    {"RandomBytesWithWalAndShm",
     [](const fs::path& f) {
       WriteBytes(f, RandomBytes(8192, 2));
       WriteBytes(Sibling(f, "-wal"), RandomBytes(5000, 3));
       WriteBytes(Sibling(f, "-shm"), RandomBytes(32768, 4));
     }},
    {"PlainText", [](const fs::path& f) { WriteBytes(f, "TotalCoins=100\nUserName=Ann\n"); }},
    {"TruncatedHeader",
     [](const fs::path& f) {
       MakeStore(f, 3);
       // A SQLite header is 100 bytes long; 60 keep its opening signature but leave the rest
       // incomplete.
       WriteBytes(f, testsupport::FileBytes(f).substr(0, 60));
     }},
    {"ForeignDatabase",
     [](const fs::path& f) {
       // A sound SQLite database that has no prefs table: being readable by SQLite is not enough
       // to count as a store.
       RawExec(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('Ann', 3)");
     }},
    {"LaterSchemaVersion",
     [](const fs::path& f) {
       MakeStore(f, 3);
       RawExec(f, "PRAGMA user_version = 2");
     }},
    {"PrefsTableWithOtherColumns",
     [](const fs::path& f) {
       MakeStore(f, 3);
       // The table keeps the expected name and user_version is unchanged, so only a look at the
       // columns can tell this file apart.
       RawExec(f, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY, value)");
     }},
    {"DamagedTablePage",
     [](const fs::path& f) {
       MakeStore(f, 300);  // several pages; page 2 is the table's root
       std::string bytes = testsupport::FileBytes(f);
       ASSERT_GT(bytes.size(), 8192u);
       // With 4096-byte pages, page 2 covers offsets 4096 to 8191. Page 1, with the header and the
       // schema, stays intact, so the damage shows only when the table itself is read.
       bytes.replace(4096, 4096, RandomBytes(4096, 5));
       WriteBytes(f, bytes);
     }},
    {"DamagedPageWithHotWal",
     [](const fs::path& f) {
       // A valid header and a hot -wal, but a damaged leaf: SQLite must not checkpoint the -wal
       // into the file (or delete it) while finding that out.
       fs::path live = Sibling(f, ".live");
       MakeStore(live, 300);
       auto store = PrefStore::Open(live);
       store->SetInt("aaa", 1);  // sorts first: the -wal holds the first leaf, not the last
       // Both files are copied while the store is open, because closing it would checkpoint the
       // -wal into the main file and delete it.
       fs::copy_file(live, f);
       fs::copy_file(Sibling(live, "-wal"), Sibling(f, "-wal"));
       store.reset();
       fs::remove(live);
       std::string bytes = testsupport::FileBytes(f);
       ASSERT_GT(bytes.size(), 3 * 4096u);
       // Overwrites the last page. Had the -wal held a copy of that page, SQLite would read the
       // good copy from there and the damage would stay hidden.
       bytes.replace(bytes.size() - 4096, 4096, RandomBytes(4096, 8));
       WriteBytes(f, bytes);
     }},
    {"DamagedHeaderWithHotWal",
     [](const fs::path& f) {
       // What a killed process leaves (main file and live -wal), then the header is overwritten.
       fs::path live = Sibling(f, ".live");
       auto store = PrefStore::Open(live);
       store->SetInt("TotalCoins", 10);
       fs::copy_file(live, f);
       fs::copy_file(Sibling(live, "-wal"), Sibling(f, "-wal"));
       store.reset();
       fs::remove(live);
       std::string bytes = testsupport::FileBytes(f);
       // The text is exactly 16 bytes, the length of SQLite's signature, so the file keeps its
       // size and everything after the signature.
       bytes.replace(0, 16, "not SQLite here!");
       WriteBytes(f, bytes);
     }},
};

// gtest finds this by argument type and prints the case name; without it a failure would show the
// struct's raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

// "prefs.db.corrupt-YYYYMMDD-HHMMSS" with an optional "-n".
bool IsAsideName(std::string_view name) {
  constexpr std::string_view prefix = "prefs.db.corrupt-";
  if (name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  // digits and dash each strip what they match from the front of name, so the order of the calls
  // below spells out the format.
  auto digits = [&](size_t n) {
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    name.remove_prefix(n);
    return true;
  };
  auto dash = [&] {
    if (name.empty() || name[0] != '-') return false;
    name.remove_prefix(1);
    return true;
  };
  if (!digits(8) || !dash() || !digits(6)) return false;
  if (name.empty()) return true;
  // Rejects a trailing dash: with nothing left, digits(0) would succeed.
  if (!dash() || name.empty()) return false;
  // Everything after the second dash must be digits. "-1" passes, while the "-wal" of a moved file
  // fails, so companions are not counted as aside files of their own.
  return digits(name.size());
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  GetParam().make(file);
  std::map<std::string, std::string> original;  // suffix -> bytes
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(Sibling(file, suffix))) original[suffix] = testsupport::FileBytes(Sibling(file, suffix));
  // A failed ASSERT inside make leaves only the lambda, so this stops the test when no bad file
  // was built.
  ASSERT_TRUE(original.count(""));

  // Taken after make, which may open stores itself, so that only lines from the Open under test
  // are counted.
  const int64_t logStart = Log::Next();
  auto store = PrefStore::Open(file);
  ASSERT_TRUE(store->persistent());
  EXPECT_TRUE(store->Dump().ints.empty());
  EXPECT_TRUE(store->Dump().strings.empty());

  std::vector<fs::path> asides;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (IsAsideName(entry.path().filename().string())) asides.push_back(entry.path());
  ASSERT_EQ(asides.size(), 1u) << "exactly one aside file";
  const fs::path aside = asides[0];
  // Companions must follow the main file under its new name, as in aside + "-wal", because SQLite
  // pairs them by name.
  for (const auto& [suffix, bytes] : original) {
    ASSERT_TRUE(fs::exists(Sibling(aside, suffix))) << "aside" << suffix;
    EXPECT_TRUE(testsupport::FileBytes(Sibling(aside, suffix)) == bytes) << "aside" << suffix << " keeps the original bytes";
  }

  std::vector<std::string> errors = ErrorsSince(logStart);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"" + file.string() + "\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"" + aside.string() + "\""), std::string::npos) << errors[0];

  store->SetInt("TotalCoins", 500);
  store->SetString("UserName", "Ann");
  store.reset();
  // The replacement must be a valid store itself: a second Open has to load it without moving
  // anything aside again.
  const int64_t reopenStart = Log::Next();
  store = PrefStore::Open(file);
  EXPECT_EQ(store->GetInt("TotalCoins"), 500);
  EXPECT_EQ(store->GetString("UserName"), "Ann");
  EXPECT_TRUE(ErrorsSince(reopenStart).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Formats local time the way aside names carry it, as YYYYMMDD-HHMMSS.
std::string Stamp(time_t t) {
  tm local{};
  localtime_r(&t, &local);
  char s[32];
  strftime(s, sizeof s, "%Y%m%d-%H%M%S", &local);
  return s;
}

TEST(PrefStoreAsideTest, AnAsideNameInUseGetsANumber) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // Occupy the names of this second and the next two, so the store must number its aside file.
  time_t now = time(nullptr);
  std::vector<fs::path> taken;
  for (int s = 0; s < 3; ++s) {
    taken.push_back(Sibling(file, ".corrupt-" + Stamp(now + s)));
    WriteBytes(taken.back(), "an earlier aside file");
  }
  WriteBytes(file, RandomBytes(1000, 6));
  auto store = PrefStore::Open(file);
  ASSERT_TRUE(store->persistent());
  int numbered = 0;
  for (const fs::path& t : taken) {
    EXPECT_EQ(testsupport::FileBytes(t), "an earlier aside file");
    // Which name gets the "-1" depends on the second in which Open ran: one second after now, it
    // is the second entry. The other two must have no numbered sibling, hence the count of exactly
    // one.
    if (fs::exists(Sibling(t, "-1"))) {
      ++numbered;
      EXPECT_EQ(testsupport::FileBytes(Sibling(t, "-1")), RandomBytes(1000, 6));
    }
  }
  EXPECT_EQ(numbered, 1);
}

TEST(PrefStoreWriteFailureTest, ARemovedFileIsRecreatedWithEveryValue) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // fs::remove just returns false for a missing file, so it doesn't matter which companions exist
  // at the time.
  auto removeFiles = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Sibling(file, suffix));
  };
  {
    // Removed while open, noticed by the first write after opening.
    auto store = PrefStore::Open(file);
    store->SetInt("a", 1);
    store.reset();
    store = PrefStore::Open(file);
    removeFiles();
    const int64_t logStart = Log::Next();
    store->SetInt("b", 2);
    EXPECT_EQ(ErrorsSince(logStart).size(), 1u);
    ASSERT_TRUE(fs::exists(file));
    // A second connection sees the committed values while the store is still open.
    EXPECT_EQ(PrefStore::Open(file)->GetInt("a"), 1);
    EXPECT_EQ(PrefStore::Open(file)->GetInt("b"), 2);
  }
  {
    // Removed between writes in a burst: noticed at the latest when the store closes.
    auto store = PrefStore::Open(file);
    store->SetInt("c", 3);
    const int64_t logStart = Log::Next();
    removeFiles();
    store->SetInt("d", 4);
    store->SetString("e", "five");
    // Must come before the count: the loss may be noticed only at close, and the two writes and
    // the close together may log just one error.
    store.reset();
    EXPECT_EQ(ErrorsSince(logStart).size(), 1u);
  }
  const int64_t logStart = Log::Next();
  auto store = PrefStore::Open(file);
  EXPECT_TRUE(ErrorsSince(logStart).empty());
  PrefStore::Contents c = store->Dump();
  EXPECT_EQ(c.ints, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
  EXPECT_EQ(c.strings, (std::map<std::string, std::string>{{"e", "five"}}));
}

// Exit codes of the disk-full child.
enum DiskFullExit { kOk = 0, kNoFailure = 10, kValueLost, kNoCatchUp };

TEST(PrefStoreWriteFailureTest, AFullDiskIsLoggedAndTheValueKept) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  std::string big = RandomBytes(60000, 7);
  // The cast matters where char is signed: byte 255 gives 255 % 26 = 21, a 'v', while -1 % 26
  // would give a character before 'a'.
  for (char& c : big) c = char('a' + (unsigned char)c % 26);
  // The exit code carries the verdict, so the pipe carries the number of the failed write, which
  // the parent needs to rebuild the expected text.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file-size limit is a disk that fills up: writes past it fail with EFBIG.
    alarm(30);
    close(fds[0]);
    auto store = PrefStore::Open(file);
    store->SetInt("before", 1);
    // SIGXFSZ kills the process by default; when it is ignored, the write returns an error that
    // the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    const int64_t logStart = Log::Next();
    int failedAt = -1;
    // The limit is 262,144 bytes and each value takes about 60,000, so failure is expected well
    // within 20 tries. The appended number tells which value was kept.
    for (int i = 0; i < 20 && failedAt < 0; ++i) {
      store->SetString("big", big + std::to_string(i));
      if (!ErrorsSince(logStart).empty()) failedAt = i;
    }
    if (failedAt < 0) _exit(kNoFailure);
    if (store->GetString("big") != big + std::to_string(failedAt)) _exit(kValueLost);
    store->SetInt("during", 2);  // may fail too; must not crash
    if (store->GetInt("during") != 2) _exit(kValueLost);
    // Only the soft limit was lowered, so the process may raise it again without privileges.
    setrlimit(RLIMIT_FSIZE, &old);  // space again: the next write catches up on the refused ones
    const int64_t catchUpStart = Log::Next();
    store->SetInt("after", 3);
    bool caughtUp = false;
    for (const auto& line : Log::Since(catchUpStart))
      caughtUp |= line.text.find("earlier writes could not save") != std::string::npos;
    if (!caughtUp) _exit(kNoCatchUp);
    // _exit runs no destructors, so the store has to be closed by hand. Skipping them also keeps
    // the child from destroying its copy of dir or reporting gtest results.
    store.reset();
    if (write(fds[1], &failedAt, sizeof failedAt) != sizeof failedAt) _exit(1);
    _exit(kOk);
  }
  // While the parent held its own write end open, the read below would wait forever if the child
  // exited without reporting.
  close(fds[1]);
  int failedAt = -1;
  EXPECT_EQ(read(fds[0], &failedAt, sizeof failedAt), ssize_t(sizeof failedAt));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the writer crashed: status " << status;
  ASSERT_EQ(WEXITSTATUS(status), kOk);

  const int64_t logStart = Log::Next();
  auto store = PrefStore::Open(file);
  EXPECT_TRUE(ErrorsSince(logStart).empty());
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("during"), 2);
  EXPECT_EQ(store->GetInt("after"), 3);
  // The value expected is the refused one, not the last that fitted: the catch-up must have saved
  // what memory held.
  EXPECT_TRUE(store->GetString("big") == big + std::to_string(failedAt));
}

TEST(PrefStoreWriteFailureTest, AnUnusablePathKeepsValuesInMemory) {
  testsupport::TempDir dir;
  WriteBytes(dir.path() / "file", "a file where a folder should be");
  const int64_t logStart = Log::Next();
  auto store = PrefStore::Open(dir.path() / "file" / "prefs.db");
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(ErrorsSince(logStart).size(), 1u);
  store->SetInt("TotalCoins", 7);
  store->SetString("UserName", "Ann");
  EXPECT_EQ(store->GetInt("TotalCoins"), 7);
  EXPECT_EQ(store->GetString("UserName"), "Ann");
  // The file in the way is not the store's own, so it must be neither moved aside nor overwritten.
  EXPECT_EQ(testsupport::FileBytes(dir.path() / "file"), "a file where a folder should be");
}

}  // namespace
