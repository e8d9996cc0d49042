// 200 buyers killed with SIGKILL at random moments during their purchases: after each kill the
// store on disk holds coins and items that moved together (never the price without the item, never
// the item without the price).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kCoins = 1000000;
constexpr int kDiamonds = 100000;

struct Saved {
  int coins, diamonds, env, item7, item8;
};

Saved Read(const std::filesystem::path& dir) {
  auto store = eng::PrefStore::Open(dir / "prefs.sqlite");
  return {store->GetInt("TotalCoins"), store->GetInt("TotalDiamonds"), store->GetInt("LockEnv1"),
          store->GetInt("Product7"), store->GetInt("Product8")};
}

void Seed(const std::filesystem::path& dir) {
  auto store = eng::PrefStore::Open(dir / "prefs.sqlite");
  store->SetInt("TotalCoins", kCoins);
  store->SetInt("TotalDiamonds", kDiamonds);
}

/// Starts a buyer on `dir`, waits until its store is open, lets it buy for `micros` and kills it.
/// False when it ended before the kill.
bool BuyAndKill(const std::filesystem::path& dir, int micros) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const std::string content = (testsupport::SourceDir() / "tests" / "fixtures" / "frontend").string();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ready[1], STDOUT_FILENO);
    close(ready[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    execl(PURCHASE_BUYER, PURCHASE_BUYER, dir.c_str(), content.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char byte = 0;
  const bool started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (started) usleep(useconds_t(micros));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(PurchaseKill, CoinsAndItemsAlwaysMoveTogether) {
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> moment(0, 15000);
  testsupport::TempDir root;
  int killed = 0, envRuns = 0;
  std::filesystem::path dir;
  Saved before{};
  for (int run = 0; run < 200; ++run) {
    // Every 20th run starts from a fresh store, so that kills also land in environment purchases.
    if (run % 20 == 0) {
      dir = root.path() / ("store" + std::to_string(run));
      Seed(dir);
      before = Read(dir);
      ++envRuns;
    }
    killed += BuyAndKill(dir, moment(random));
    const Saved s = Read(dir);
    EXPECT_EQ(s.coins, kCoins - 10 * s.item7 - 500 * s.env) << "run " << run;
    EXPECT_EQ(s.diamonds, kDiamonds - s.item8) << "run " << run;
    EXPECT_TRUE(s.env == 0 || s.env == 1) << "run " << run;
    EXPECT_GE(s.item7, before.item7) << "a kill never loses what was bought: run " << run;
    EXPECT_GE(s.item8, before.item8) << "run " << run;
    before = s;
  }
  std::printf("%d of 200 buyers killed while buying; last store: %d coin items, %d diamond items\n", killed,
              before.item7, before.item8);
  // The kills landed while buying, not before or after it.
  EXPECT_GT(killed, 190);
  EXPECT_GT(before.item7, 0);
  EXPECT_EQ(envRuns, 10);
}

}  // namespace
