// A write is reported saved only when it is: read-only stores, links to nowhere and full disks
// answer false with an error line, and a read-only store still gives the player the saved values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// Runs `body` in a child process and returns its exit code (crashes are failures of their own).
template <typename Body>
int InChild(Body&& body) {
  pid_t child = fork();
  if (child == 0) {
    alarm(60);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Exit codes of the read-only child.
enum ReadOnlyExit { kOk = 0, kNotRead = 10, kNotReadOnly, kOpenLines, kWriteSaid, kWriteLine, kValueKept };

TEST(PrefStoreHonestyTest, AReadOnlyStoreIsReadAndEveryWriteSaysItWasNotSaved) {
  testsupport::TempDir dir;
  const fs::path folder = dir.path() / "data";
  const fs::path file = folder / "prefs.sqlite";
  {
    auto store = PrefStore::Open(file);
    ASSERT_TRUE(store->SetInt("TotalCoins", 1200));
    ASSERT_TRUE(store->SetString("UserName", "Ann"));
  }  // closed cleanly: no -wal or -shm left beside it
  ASSERT_FALSE(fs::exists(folder / "prefs.sqlite-wal"));
  const std::string before = testsupport::FileBytes(file);
  // Folder and file read-only for the player; root ignores modes, so the child gives up root.
  chmod(folder.c_str(), 0555);
  chmod(file.c_str(), 0444);
  chmod(dir.path().c_str(), 0755);
  const int code = InChild([&] {
    if (geteuid() == 0 && setuid(65534) != 0) return 99;
    const int64_t mark = Log::Next();
    auto store = PrefStore::Open(file);
    if (store->GetInt("TotalCoins") != 1200 || store->GetString("UserName") != "Ann") return int(kNotRead);
    if (!store->readOnly()) return int(kNotReadOnly);
    const auto opened = ErrorsSince(mark);
    if (opened.size() != 1 || opened[0].find("saved value(s) are read, but saving is off for this run") ==
                                  std::string::npos)
      return int(kOpenLines);
    for (int i = 0; i < 3; ++i) {
      const int64_t write = Log::Next();
      if (store->SetInt("TotalCoins", 1300 + i)) return int(kWriteSaid);
      const auto lines = ErrorsSince(write);
      if (lines.size() != 1 || lines[0].rfind("PrefStore: could not save \"TotalCoins\" (saving is off: ", 0) != 0)
        return int(kWriteLine);
    }
    if (store->GetInt("TotalCoins") != 1302) return int(kValueKept);  // this run still sees it
    return int(kOk);
  });
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(code, kOk);
  EXPECT_EQ(testsupport::FileBytes(file), before) << "the read-only store is not touched";
  auto store = PrefStore::Open(file);
  EXPECT_EQ(store->GetInt("TotalCoins"), 1200);
}

TEST(PrefStoreHonestyTest, AStoreThatIsALinkToNowhereSaysNoWriteWasSaved) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  fs::create_symlink(dir.path() / "gone" / "prefs.sqlite", file);
  const int64_t mark = Log::Next();
  auto store = PrefStore::Open(file);
  EXPECT_FALSE(store->persistent());
  EXPECT_FALSE(store->SetInt("TotalCoins", 5));
  EXPECT_EQ(store->GetInt("TotalCoins"), 5) << "kept for this run";
  EXPECT_NE(store->saveError().find("saving is off: cannot use \"" + file.string() + "\""), std::string::npos)
      << store->saveError();
  const auto lines = ErrorsSince(mark);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("PrefStore: could not save \"TotalCoins\" (saving is off: cannot use ", 0), 0u) << lines[1];
  store.reset();
  EXPECT_EQ(PrefStore::Open(file)->GetInt("TotalCoins"), 0) << "and indeed nothing was saved";
}

// Exit codes of the disk-full child.
enum FullExit { kFullOk = 0, kNeverFull = 10, kFailSaidSaved, kSilentCatchUp, kLostAfterSpace };

TEST(PrefStoreHonestyTest, OnAFullDiskEveryFailedWriteOrCatchUpIsLoggedAndNoneSaysSaved) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  const std::string big(60000, 'x');
  const int code = InChild([&] {
    auto store = PrefStore::Open(file);
    store->SetInt("before", 1);
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 256 * 1024;  // a disk that fills up: writes past it fail with EFBIG
    setrlimit(RLIMIT_FSIZE, &limited);
    bool full = false;
    for (int i = 0; i < 20 && !full; ++i) {
      const int64_t mark = Log::Next();
      const bool saved = store->SetString("big", big + std::to_string(i));
      if (!saved && ErrorsSince(mark).size() != 1) return int(kFailSaidSaved);
      full = !saved;
    }
    if (!full) return int(kNeverFull);
    // Small writes may fit while the refused big value still does not: each try says so.
    for (int i = 0; i < 3; ++i) {
      const int64_t mark = Log::Next();
      const bool saved = store->SetInt("small", i);
      if (ErrorsSince(mark).empty()) return int(kSilentCatchUp);
      (void)saved;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    if (!store->SetInt("after", 3)) return int(kLostAfterSpace);
    return int(kFullOk);
  });
  ASSERT_EQ(code, kFullOk);
  auto store = PrefStore::Open(file);
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("small"), 2);
  EXPECT_EQ(store->GetInt("after"), 3);
}

}  // namespace
