// Values: round trips across reopen, absent reads, the type-of-last-write rule, exact keys.
#include "engine/prefs/PrefStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Log;
using eng::LogLevel;
using eng::PrefStore;
using Kind = PrefStore::Kind;

// Exercises a key-value preference store by writing values, destroying the store and opening the
// same file again, so that the later reads show what reached the disk and not what memory still
// held. A fixture gives each test its own temporary folder and file path, opens stores through one
// helper that also expects them to be persistent, and after the test expects no error lines logged
// since it was built. Stores sit in inner blocks or are reset by hand because the first has to be
// closed before a reopen proves anything.
int ErrorsSince(int64_t n) {
  int errors = 0;
  for (const auto& line : Log::Since(n)) errors += line.level == LogLevel::Error;
  return errors;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> Open() {
    auto store = PrefStore::Open(file_);
    EXPECT_TRUE(store->persistent());
    return store;
  }
  // Must stay above file_: members are initialised in declaration order, and file_ is built from
  // this folder's path.
  testsupport::TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "prefs.db";
  // Taken while the fixture is built. Stores local to a test body are destroyed before TearDown
  // runs, so errors logged while closing count as well.
  int64_t logStart_ = Log::Next();
  void TearDown() override { EXPECT_EQ(ErrorsSince(logStart_), 0) << "a normal store logged an error"; }
};

TEST_F(PrefStoreTest, AbsentKeysReadAsZeroAndEmpty) {
  for (int round = 0; round < 2; ++round) {  // a new file, then the same file reopened
    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalCoins"), 0);
    EXPECT_EQ(store->GetString("UserName"), "");
    EXPECT_EQ(store->KindOf("TotalCoins"), Kind::Absent);
    // The reads above must not have created entries, and the second round shows that none reached
    // the file either.
    EXPECT_TRUE(store->Dump().ints.empty());
    EXPECT_TRUE(store->Dump().strings.empty());
    EXPECT_EQ(store->file(), file_);
  }
}

TEST_F(PrefStoreTest, ValuesRoundTripVerbatimAcrossReopen) {
  const std::pair<std::string, int> ints[] = {
      {"TotalCoins", 1500},      {"max", INT_MAX}, {"min", INT_MIN}, {"minusOne", -1}, {"zero", 0},
      {"Star12", 3},             {"2WheelNum", 4}, {"", 7},  // the empty key is a key like any other
      {"k'); DROP TABLE prefs; --", 11}, {"星", 12},
  };
  std::string big(200000, 'x');
  // Every seventh byte becomes a letter chosen by its position, so a block copied to the wrong
  // place would not compare equal: index 7 gets 'h' and index 28 gets 'c'.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
  const std::pair<std::string, std::string> texts[] = {
      {"UserName", "Player"},
      {"quotes", "it's \"quoted\" `and` 'single'"},
      {"chinese", "下一个 你确定要买这个用"},
      {"emoji", "🚚💨 ünïcödé"},
      {"sqlInjection", "'); DELETE FROM prefs; --"},
      {"sqlLike", "x' OR '1'='1"},
      {"placeholders", "?1 ?2 :name @p $v %s %d"},
      {"whitespace", "line one\nline two\r\n\ttabbed  "},
      {"backslashes", "C:\\path\\to\\file \\0 \\n"},
      {"emptyText", ""},
      {"big", big},
      {"SELECT * FROM prefs", "key that looks like SQL"},
  };
  {
    auto store = Open();
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    for (const auto& [k, v] : texts) store->SetString(k, v);
  }
  auto store = Open();
  PrefStore::Contents expected;
  for (const auto& [k, v] : ints) {
    EXPECT_EQ(store->GetInt(k), v) << k;
    EXPECT_EQ(store->KindOf(k), Kind::Int) << k;
    expected.ints[k] = v;
  }
  for (const auto& [k, v] : texts) {
    EXPECT_EQ(store->GetString(k), v) << k;
    EXPECT_EQ(store->KindOf(k), Kind::String) << k;
    expected.strings[k] = v;
  }
  // Comparing whole maps also catches stray keys, which the reads by key above cannot notice.
  PrefStore::Contents got = store->Dump();
  EXPECT_EQ(got.ints, expected.ints);
  EXPECT_EQ(got.strings, expected.strings);
}

TEST_F(PrefStoreTest, AKeyHoldsTheTypeOfItsLastWrite) {
  struct Step {
    bool isInt;
    int i;
    const char* s;
  };
  // Each write replaces the key's value and type; the other reader sees the absent value.
  const Step steps[] = {{true, 5, ""}, {false, 0, "five"}, {true, 0, ""}, {false, 0, ""}, {true, -9, ""}};
  // Zero and empty text are among the written values on purpose. GetInt and GetString return the
  // same for an absent key, so only KindOf and Dump can tell the two apart.
  for (const Step& step : steps) {
    {
      auto store = Open();
      if (step.isInt) store->SetInt("FreeMode", step.i);
      else store->SetString("FreeMode", step.s);
    }
    auto store = Open();  // the file agrees with memory after every switch
    SCOPED_TRACE(step.isInt ? fmt::format("int {}", step.i) : fmt::format("text \"{}\"", step.s));
    EXPECT_EQ(store->KindOf("FreeMode"), step.isInt ? Kind::Int : Kind::String);
    EXPECT_EQ(store->GetInt("FreeMode"), step.isInt ? step.i : 0);
    EXPECT_EQ(store->GetString("FreeMode"), step.isInt ? "" : step.s);
    PrefStore::Contents c = store->Dump();
    // Each count is 0 or 1, so a sum of 2 would mean the old type's entry survived the switch.
    EXPECT_EQ(c.ints.count("FreeMode") + c.strings.count("FreeMode"), 1u);
  }
}

TEST_F(PrefStoreTest, KeysAreCaseSensitive) {
  {
    auto store = Open();
    store->SetInt("Star1", 1);
    store->SetInt("star1", 2);
    store->SetInt("STAR1", 3);
    store->SetString("Star1 ", "trailing space");
    EXPECT_EQ(store->GetInt("Star1"), 1);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Star1"), 1);
  EXPECT_EQ(store->GetInt("star1"), 2);
  EXPECT_EQ(store->GetInt("STAR1"), 3);
  EXPECT_EQ(store->GetInt("sTAR1"), 0);
  EXPECT_EQ(store->GetString("Star1 "), "trailing space");
  // Three and not four, because the key with the trailing space holds text and lands in the other
  // map.
  EXPECT_EQ(store->Dump().ints.size(), 3u);
}

TEST_F(PrefStoreTest, RepeatedWritesKeepTheLatestValue) {
  {
    auto store = Open();
    for (int i = 0; i <= 300; ++i) store->SetInt("TotalCoins", i * 10);
    store->SetInt("TotalCoins", 3000);  // same value again: no change
    store->SetString("UserName", "a");
    store->SetString("UserName", "b");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("TotalCoins"), 3000);
  EXPECT_EQ(store->GetString("UserName"), "b");
}

TEST_F(PrefStoreTest, CreatesMissingFoldersAndClosesIntoTheMainFile) {
  // Neither "a" nor "b" exists yet. Open() reads file_ when called, so the path has to change
  // before that.
  file_ = dir_.path() / "a" / "b" / "prefs.db";
  {
    auto store = Open();
    store->SetInt("lockFrom", 4);
    store->SetString("UserName", "Ann");
    EXPECT_TRUE(std::filesystem::exists(file_));
  }
  // Closing checkpoints: the write-ahead log is gone and the main file alone holds the values.
  EXPECT_FALSE(std::filesystem::exists(file_.string() + "-wal"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // The steps below rely on byte order, where uppercase 'U' sorts before lowercase 'l': UserName
  // comes first, then lockFrom.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs ORDER BY key", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), "Ann");
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 4);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(PrefStoreTest, TwoStoresOnOneFileSeeEachOthersWritesAfterReopen) {
  // A second instance of the game on the same file must not take it for a damaged store.
  auto first = Open();
  first->SetInt("SelectedTask", 3);
  auto second = Open();
  EXPECT_EQ(second->GetInt("SelectedTask"), 3);
  second->SetInt("SelectedVehicle", 2);
  // The first store closes while the second is still open, so neither close may lose the other
  // store's write.
  first.reset();
  second.reset();
  EXPECT_EQ(Open()->GetInt("SelectedVehicle"), 2);
}

}  // namespace
