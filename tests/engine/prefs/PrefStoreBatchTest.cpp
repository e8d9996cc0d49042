// Batches: several writes committed as one transaction, all or none, memory following the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::PrefStore;
using Kind = PrefStore::Kind;

// Runs raw SQL over a second connection, so a test can change the database behind an open store. A
// failed ASSERT returns from this helper only: the test is marked failed, but its body goes on.
void Sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class PrefStoreBatch : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;
  // Must stay declared after dir_: members are initialized in declaration order, and this one
  // reads dir_.path().
  std::filesystem::path file_ = dir_.path() / "prefs.db";
};

TEST_F(PrefStoreBatch, EveryWriteOfABatchLandsAndSurvivesReopen) {
  {
    auto store = PrefStore::Open(file_);
    store->SetInt("TotalCoins", 1200);
    store->SetString("1Vehicle1", "old text");  // a batch may change a key's type
    const PrefStore::Change changes[] = {{"TotalCoins", Kind::Int, 0, {}},
                                         {"1Vehicle1", Kind::Int, 1, {}},
                                         {"UserName", Kind::String, 0, "Driver"}};
    ASSERT_TRUE(store->Apply(changes));
    EXPECT_EQ(store->GetInt("TotalCoins"), 0);
    EXPECT_EQ(store->GetInt("1Vehicle1"), 1);
    // The key now holds an int, so reading it as a string gives the empty default and no longer
    // "old text".
    EXPECT_EQ(store->GetString("1Vehicle1"), "");
    EXPECT_EQ(store->GetString("UserName"), "Driver");
  }
  auto store = PrefStore::Open(file_);
  EXPECT_EQ(store->GetInt("TotalCoins"), 0);
  // GetInt gives 0 for an absent key too, so only the kind proves that the zero was stored.
  EXPECT_EQ(store->KindOf("TotalCoins"), Kind::Int);
  EXPECT_EQ(store->GetInt("1Vehicle1"), 1);
  EXPECT_EQ(store->GetString("UserName"), "Driver");
}

TEST_F(PrefStoreBatch, AWriteTheFileRefusesLeavesEveryValueOfTheBatchAsItWas) {
  auto store = PrefStore::Open(file_);
  store->SetInt("TotalCoins", 900);
  // Another writer makes the file refuse the second write of the batch.
  Sql(file_,
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '1Vehicle1' "
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  const int64_t mark = eng::Log::Next();
  // RAISE(ABORT) undoes just the statement that fired it and leaves the transaction open. The 400
  // written before it therefore disappears only if the whole transaction is rolled back.
  const PrefStore::Change changes[] = {{"TotalCoins", Kind::Int, 400, {}}, {"1Vehicle1", Kind::Int, 1, {}}};
  EXPECT_FALSE(store->Apply(changes));
  EXPECT_EQ(store->GetInt("TotalCoins"), 900) << "memory must not show a write the file rolled back";
  EXPECT_EQ(store->KindOf("1Vehicle1"), Kind::Absent);
  const auto lines = eng::Log::Since(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
  EXPECT_NE(lines[0].text.find("none was saved"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("1Vehicle1"), std::string::npos) << lines[0].text;

  // Single writes go on working, and the refused batch never reaches the file.
  store->SetInt("Star0", 2);
  // Closing first makes the checks below read what a new store loads from the file, not this one's
  // memory.
  store.reset();
  Sql(file_, "DROP TRIGGER refuse");
  auto again = PrefStore::Open(file_);
  EXPECT_EQ(again->GetInt("TotalCoins"), 900);
  EXPECT_EQ(again->KindOf("1Vehicle1"), Kind::Absent);
  EXPECT_EQ(again->GetInt("Star0"), 2);
}

TEST_F(PrefStoreBatch, AChangeWithoutAValueTypeIsRefusedWhole) {
  auto store = PrefStore::Open(file_);
  // The valid change comes first, so a store that applied changes one by one would leave
  // TotalCoins at 5 before meeting the bad one.
  const PrefStore::Change changes[] = {{"TotalCoins", Kind::Int, 5, {}}, {"bad", Kind::Absent, 0, {}}};
  EXPECT_FALSE(store->Apply(changes));
  EXPECT_EQ(store->KindOf("TotalCoins"), Kind::Absent);
}

}  // namespace
