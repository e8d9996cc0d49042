// Crash safety for real: a child process writes, reports each returned write through a pipe,
// and is killed with SIGKILL; the reopened store must hold every reported write.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Log;
using eng::LogLevel;
using eng::PrefStore;

enum class Writer {
  Loop,          // one open store writing as fast as it can
  OpenEachTime,  // open, write, close (checkpoint) per write: kills land in open and close too
};

void PrintTo(Writer w, std::ostream* os) { *os << (w == Writer::Loop ? "Loop" : "OpenEachTime"); }

constexpr int kKeys = 97;  // writes cycle over this many keys, so most keys are overwritten often

// Write number i of a run: its key, and whether it is an int (else text). The type alternates
// per pass over the keys, so kills also land on writes that change a key's type.
std::string KeyOf(int run, int i) { return fmt::format("r{}-k{}", run, i % kKeys); }
bool IsInt(int i) { return (i / kKeys) % 2 == 0; }
std::string TextOf(int i) { return fmt::format("value '{}' 值", i); }

void Apply(PrefStore::Contents& c, int run, int i) {
  std::string key = KeyOf(run, i);
  c.ints.erase(key);
  c.strings.erase(key);
  if (IsInt(i)) c.ints[key] = i;
  else c.strings[key] = TextOf(i);
}

[[noreturn]] void RunChild(const std::filesystem::path& file, Writer writer, int run, int reportFd) {
  alarm(30);  // never outlive a parent that failed before killing us
  std::unique_ptr<PrefStore> store;
  for (int i = 0;; ++i) {
    if (!store) store = PrefStore::Open(file);
    if (IsInt(i)) store->SetInt(KeyOf(run, i), i);
    else store->SetString(KeyOf(run, i), TextOf(i));
    if (writer == Writer::OpenEachTime) store.reset();
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
  }
}

// Reads one reported write number; nullopt at end of stream.
std::optional<int> ReadReport(int fd) {
  int i = 0;
  size_t got = 0;
  while (got < sizeof i) {
    ssize_t n = read(fd, reinterpret_cast<char*>(&i) + got, sizeof i - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += size_t(n);
  }
  return i;
}

// Kills and reaps the child if the parent leaves the test early.
struct ChildGuard {
  pid_t pid = 0;
  ~ChildGuard() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

class PrefStoreCrashTest : public ::testing::TestWithParam<Writer> {};

TEST_P(PrefStoreCrashTest, KilledWriterLosesNoReturnedWrite) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  // The same file goes through every kill in turn: a store reopened after one kill is killed again.
  // Loop passes WAL checkpoints (every ~1000 writes); OpenEachTime checkpoints at every close.
  const bool loop = GetParam() == Writer::Loop;
  const int loopKills[] = {0, 1, 37, 400, 1300, 2600}, reopenKills[] = {0, 1, 3, 17, 60, 150};
  const int* killPoints = loop ? loopKills : reopenKills;
  PrefStore::Contents model;  // what the file must hold: every reported write, in order
  for (int run = 0; run < int(std::size(loopKills)); ++run) {
    const int killAfter = killPoints[run];
    SCOPED_TRACE(fmt::format("run {}, kill after {} writes", run, killAfter));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(file, GetParam(), run, fds[1]);
    }
    close(fds[1]);
    ChildGuard guard{child};

    int last = -1;
    while (last + 1 < killAfter) {
      std::optional<int> i = ReadReport(fds[0]);
      ASSERT_TRUE(i.has_value()) << "the writer died by itself";
      ASSERT_EQ(*i, last + 1);
      last = *i;
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Writes reported after our decision but before the kill landed count as well.
    while (std::optional<int> i = ReadReport(fds[0])) {
      ASSERT_EQ(*i, last + 1);
      last = *i;
    }
    close(fds[0]);
    for (int i = 0; i <= last; ++i) Apply(model, run, i);

    const int64_t logStart = Log::Next();
    auto store = PrefStore::Open(file);
    for (const auto& line : Log::Since(logStart))
      EXPECT_NE(line.level, LogLevel::Error) << "reopen after a kill: " << line.text;
    ASSERT_TRUE(store->persistent());
    PrefStore::Contents got = store->Dump();
    // The write in flight when the kill landed may or may not have committed; nothing else differs.
    if (got.ints != model.ints || got.strings != model.strings) Apply(model, run, last + 1);
    EXPECT_EQ(got.ints, model.ints) << "after " << last + 1 << " reported writes";
    EXPECT_EQ(got.strings, model.strings) << "after " << last + 1 << " reported writes";
    model = got;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Writers, PrefStoreCrashTest, ::testing::Values(Writer::Loop, Writer::OpenEachTime),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
