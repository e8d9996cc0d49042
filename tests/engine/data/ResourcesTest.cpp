/*
 * Checks how a named JSON resource becomes a record: the file's fields are laid over the record's
 * defaults, a missing file gives plain defaults in silence, and a broken one gives plain defaults
 * plus one error line. The tests mark the log first and then read only what was written after the
 * mark.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataTestSupport.h"

using namespace eng;
using namespace datatest;

TEST_F(ContentTest, ResourcesLoadIntoRecordsOverTheirDefaults) {
  Start(FixtureContent());
  const int64_t before = Log::Next();
  const DataReward r = Resources::Load<DataReward>("Reward");
  EXPECT_EQ(r.coins, 75);
  EXPECT_EQ(r.label, "none");
  const DataReward absent = Resources::Load<DataReward>("NoSuchResource");
  EXPECT_EQ(absent.coins, 10);
  EXPECT_EQ(absent.label, "none");
  EXPECT_TRUE(Log::Since(before).empty()) << "an absent file is not an error";
}

struct BrokenResource {
  // Goes straight to LoadFrom, so it can also be a malformed name such as the one with ../ in it.
  const char* name;
  const char* text;
  const char* error;
};

void PrintTo(const BrokenResource& c, std::ostream* os) { *os << c.text; }

class BrokenResourceTest : public ContentTest, public ::testing::WithParamInterface<BrokenResource> {};

TEST_P(BrokenResourceTest, ABrokenFileIsAnErrorLineAndTheDefaults) {
  // LoadFrom takes the content folder as an argument, so this test never calls Start.
  const auto content = tmp.path() / "content";
  WriteFile(content / "resources/Reward.json", GetParam().text);
  const int64_t before = Log::Next();
  // Fields before the bad one must not leak into the result.
  const DataReward r = Resources::LoadFrom<DataReward>(content, GetParam().name);
  EXPECT_EQ(r.coins, 10);
  EXPECT_EQ(r.label, "none");
  auto lines = Log::Since(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text.rfind(GetParam().error, 0), 0u) << lines[0].text;
}

// In the third case the text is 12 characters long, so the parser stops at column 13, just past
// its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenResourceTest,
    ::testing::Values(
        BrokenResource{"Reward", "{\"coins\": 5, \"label\": 3}",
                       "content/resources/Reward.json: DataReward: label: expected a text"},
        BrokenResource{"Reward", "{\"coins\": 5, \"gems\": 3}",
                       "content/resources/Reward.json: DataReward: DataReward has no field gems"},
        BrokenResource{"Reward", "{\"coins\": 5,", "content/resources/Reward.json: line 1, column 13: syntax error"},
        BrokenResource{"../resources/Reward", "{}", "Resources: \"../resources/Reward\" is not a plain resource name"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });
