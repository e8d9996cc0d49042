// The preference store against its baselines, measured in the same run:
//   read:  PrefStore::GetInt vs a plain std::unordered_map<std::string, int> lookup (target <= 2x)
//   write: PrefStore::SetInt vs a bare prepared SQLite UPDATE in its own (autocommit) transaction,
//          same pragmas and table, on a separate file under /tmp (target <= 1.2x)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// Keys shaped like the game's: fixed names and composed ones.
std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys = {"SelectedVehicle", "SelectedTask", "FreeMode", "lockFrom", "TotalCoins",
                                   "TotalDiamonds",   "GCAdShown",    "UserName", "FirstTime", "ShowHelp"};
  for (int i = 0; i < 20; ++i) keys.push_back(fmt::format("Star{}", i));
  // Adds twelve composed keys, two per v, with the second number wrapping at four: v = 5 gives
  // "5WheelNum" and "5JeepWheel1".
  for (int v = 0; v < 6; ++v) {
    keys.push_back(fmt::format("{}WheelNum", v));
    keys.push_back(fmt::format("{}JeepWheel{}", v, v % 4));
  }
  return keys;  // 42 keys
}

// Built once and kept until exit, so the key text stays at a fixed address; the SQLITE_STATIC
// bindings below depend on that.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = MakeKeys();
  return keys;
}

// The process id in the name keeps two runs at the same time out of each other's files.
fs::path BenchDir() {
  static const fs::path dir = fs::temp_directory_path() / fmt::format("truckgame-bench-prefs-{}", getpid());
  return dir;
}

fs::path FreshFile(const char* name) {
  fs::create_directories(BenchDir());
  fs::path file = BenchDir() / name;
  // The write-ahead log and its index go with the database, so a new file never meets an old log.
  // The benchmark functions run several times per process, and the baseline's plain CREATE TABLE
  // would fail on a table left by an earlier call.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  return file;
}

using Clock = std::chrono::steady_clock;

double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// Case and baseline run in alternating batches inside one benchmark (which goes first flips
// each batch), so drift and noise land on both; the counters give ns per operation and the ratio.
template <typename Baseline, typename Case>
void Paired(benchmark::State& state, int batch, Baseline&& baseline, Case&& measured) {
  double baseNs = 0, caseNs = 0;
  bool caseFirst = false;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      // With caseFirst false, pass 0 gives true == false, so the baseline runs, and pass 1 gives
      // false == false, so the case runs. After the flip the order is reversed.
      bool runCase = (pass == 0) == caseFirst;
      // The clock is read once around a whole batch, which spreads its cost over all the calls in
      // it.
      auto t0 = Clock::now();
      for (int i = 0; i < batch; ++i) runCase ? measured() : baseline();
      (runCase ? caseNs : baseNs) += Ns(Clock::now() - t0);
    }
    caseFirst = !caseFirst;
  }
  // Each iteration runs one batch of each side, so this is the operation count per side, not the
  // total of both.
  double ops = double(state.iterations()) * batch;
  state.counters["baseline_ns"] = baseNs / ops;
  state.counters["store_ns"] = caseNs / ops;
  state.counters["ratio"] = caseNs / baseNs;
}

// PrefStore::GetInt against std::unordered_map<std::string, int>::find of the same key.
void ReadVsMap(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  auto store = eng::PrefStore::Open(FreshFile("read.db"));
  for (size_t i = 0; i < Keys().size(); ++i) {
    map[Keys()[i]] = int(i);
    store->SetInt(Keys()[i], int(i));
  }
  // Each side has its own cursor, so both walk the keys in the same order. A batch of 1024 is 24
  // rounds of 42 keys plus 16, so the next batch starts at key 16.
  size_t mk = 0, sk = 0;
  Paired(
      state, 1024,
      [&] {
        auto it = map.find(Keys()[mk]);
        int v = it != map.end() ? it->second : 0;
        // Keeps the compiler from dropping a lookup whose result is otherwise unused.
        benchmark::DoNotOptimize(v);
        if (++mk == Keys().size()) mk = 0;
      },
      [&] {
        int v = store->GetInt(Keys()[sk]);
        benchmark::DoNotOptimize(v);
        if (++sk == Keys().size()) sk = 0;
      });
}

// PrefStore::SetInt against a bare prepared UPDATE, its own (autocommit) transaction, on a
// separate file with the same pragmas and table: the cheapest committed write SQLite allows.
void WriteVsUpdate(benchmark::State& state) {
  fs::path file = FreshFile("baseline.db");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // From here each setup step runs only while rc is still SQLITE_OK, so any failure falls through
  // to the single error exit below.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "int_value INTEGER, text_value TEXT) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, 1, ?2, NULL)", -1, &insert, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < Keys().size(); ++i) {
    sqlite3_bind_text(insert, 1, Keys()[i].data(), int(Keys()[i].size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, int(i));
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_stmt* update = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, "UPDATE prefs SET int_value = ?2 WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &update, nullptr);
  if (rc != SQLITE_OK) {
    // The message belongs to the connection, so it is read before the close. Nothing needs
    // finalizing here: insert already is, and a failed prepare leaves update null.
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }

  auto store = eng::PrefStore::Open(FreshFile("write.db"));
  // Gives the store the same starting rows as the baseline, outside the timed batches.
  for (size_t i = 0; i < Keys().size(); ++i) store->SetInt(Keys()[i], int(i));

  size_t bk = 0, sk = 0;
  // Seeds are 0 to 41 and writes count up from 1001, so no write repeats the value its key already
  // holds.
  int baseValue = 1000, storeValue = 1000;
  bool failed = false;
  Paired(
      state, 16,
      [&] {
        const std::string& key = Keys()[bk];
        // SQLite keeps this pointer without copying, and a reset does not clear it, so the text
        // must outlive the call.
        sqlite3_bind_text(update, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(update, 2, ++baseValue);
        // In autocommit mode the step that returns SQLITE_DONE has also committed, so the commit
        // is inside the timed work. An UPDATE that matches no row returns SQLITE_DONE too, which
        // is why every key is inserted first.
        failed |= sqlite3_step(update) != SQLITE_DONE;
        sqlite3_reset(update);
        if (++bk == Keys().size()) bk = 0;
      },
      [&] {
        store->SetInt(Keys()[sk], ++storeValue);
        if (++sk == Keys().size()) sk = 0;
      });
  if (failed) state.SkipWithError("the baseline UPDATE failed");
  // Statements have to be finalized first, since sqlite3_close refuses a connection that still has
  // any.
  sqlite3_finalize(update);
  sqlite3_close(db);
}

// Keeps the counters of every run, to print the ratios at the end.
class Collector : public benchmark::ConsoleReporter {
 public:
  // Benchmark function name, then one map of counter values per repetition.
  std::map<std::string, std::vector<std::map<std::string, double>>> runs;
  void ReportRuns(const std::vector<Run>& reported) override {
    for (const Run& run : reported) {
      // Repetitions also produce aggregate rows such as mean and stddev; letting them in would
      // distort the medians. Runs marked by SkipWithError are left out as well.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // The bare function name, without suffixes for repetitions or minimum time, so main can look
      // runs up by the registered name.
      auto& counters = runs[run.run_name.function_name].emplace_back();
      for (const auto& [name, counter] : run.counters) counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(reported);
  }
};

// Sorts its own copy and takes the element at size / 2: the true middle for five values, the upper
// of the two middle ones for an even count.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ReadVsMap", ReadVsMap)->Repetitions(5)->ReportAggregatesOnly(false);
  benchmark::RegisterBenchmark("WriteVsUpdate", WriteVsUpdate)->MinTime(0.3)->Repetitions(5);
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv, so whatever remains is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload reports a failed cleanup without throwing, so the summary is still
  // printed.
  fs::remove_all(BenchDir(), ec);

  std::printf("\nPreference store, median of the repetitions:\n");
  auto summary = [&](const char* name, const char* what, double target) {
    const auto& runs = collector.runs[name];
    // A benchmark that was filtered out on the command line, or whose runs all failed, gets no
    // line.
    if (runs.empty()) return;
    std::vector<double> ratio, store, base;
    for (const auto& c : runs) {
      // Paired sets all three counters together, so at() finds them in every run kept. Each median
      // is taken separately, so the printed ratio may differ slightly from the quotient of the two
      // printed times.
      ratio.push_back(c.at("ratio"));
      store.push_back(c.at("store_ns"));
      base.push_back(c.at("baseline_ns"));
    }
    std::printf("  %-44s %.2fx  (%.1f ns vs %.1f ns; target <= %.1fx)\n", what, Median(ratio), Median(store),
                Median(base), target);
  };
  summary("ReadVsMap", "read:  GetInt / unordered_map<string,int> find", 2.0);
  summary("WriteVsUpdate", "write: SetInt / bare SQLite UPDATE + commit", 1.2);
  // The targets are only printed; missing one does not change the exit code.
  return 0;
}
