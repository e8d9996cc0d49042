// The log answers every line since a mark, in order, also lines that have left memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Log;
using eng::LogLevel;

LogLevel LevelOf(int i) { return i % 7 == 0 ? LogLevel::Error : i % 3 == 0 ? LogLevel::Warning : LogLevel::Info; }

// Line i of a run: distinct, some with line breaks, brackets or a NUL, one empty.
std::string TextOf(int i) {
  if (i == 5) return "";
  if (i % 500 == 1) return "first row " + std::to_string(i) + "\nsecond row\n[error] third row";
  if (i == 77) return std::string("a nul\0inside", 12);
  return "line " + std::to_string(i) + " [x] ] of the run";
}

// Writes lines [from, to) of the run and returns the log mark before them.
int64_t WriteRun(int from, int to) {
  const int64_t mark = Log::Next();
  for (int i = from; i < to; ++i) Log::Write(LevelOf(i), TextOf(i));
  return mark;
}

void ExpectRun(const std::vector<eng::LogLine>& got, int64_t mark, int from, int to) {
  ASSERT_EQ(got.size(), size_t(to - from));
  for (int i = from; i < to; ++i) {
    const eng::LogLine& l = got[size_t(i - from)];
    ASSERT_EQ(l.n, mark + i) << i;
    ASSERT_EQ(l.level, LevelOf(i)) << i;
    ASSERT_EQ(l.text, TextOf(i)) << i;
  }
}

TEST(Log, LinesOlderThanMemoryAreReadBackFromTheFileInOrder) {
  testsupport::TempDir dir;
  // Lines with no file, a file, no file again and a second file: every one comes back.
  Log::SetFile({});
  const int64_t mark = WriteRun(0, 1500);
  Log::SetFile(dir.path() / "a" / "truckgame.log");
  WriteRun(1500, 4000);
  Log::SetFile({});
  WriteRun(4000, 5500);
  Log::SetFile(dir.path() / "b.log");
  WriteRun(5500, 9000);

  ExpectRun(Log::Since(mark), mark, 0, 9000);
  // From every kind of place: lines kept in memory with no file, a file's first line, either side
  // of a stretch of 1,024 lines into it, its last line, the seam between the file and memory,
  // the newest lines.
  for (int from : {1, 1499, 1500, 1501, 2523, 2524, 2525, 3999, 4000, 5499, 5500, 5501, 6524, 6525, 7975, 7976, 8000,
                   8999}) {
    SCOPED_TRACE(from);
    ExpectRun(Log::Since(mark + from), mark, from, 9000);
  }
  EXPECT_TRUE(Log::Contains(TextOf(1501), mark));
  EXPECT_TRUE(Log::Contains(TextOf(5500), mark));
  EXPECT_FALSE(Log::Contains(TextOf(1501), mark + 1502));
  Log::SetFile({});

  // The files hold each line once, as written.
  const std::string b = testsupport::FileBytes(dir.path() / "b.log");
  const std::string head = "[info] line 5500 [x] ] of the run\n", tail = "[info] line 8999 [x] ] of the run\n";
  EXPECT_EQ(b.substr(0, head.size()), head);
  ASSERT_GE(b.size(), tail.size());
  EXPECT_EQ(b.substr(b.size() - tail.size()), tail);
}

TEST(Log, AFileThatFailsKeepsItsLinesInMemory) {
  // Every write to /dev/full fails, as on a full disk.
  Log::SetFile("/dev/full");
  const int64_t mark = WriteRun(0, 3000);
  Log::SetFile({});
  ExpectRun(Log::Since(mark), mark, 0, 3000);
}

TEST(Log, AnEditedFileEndsTheLinesReadFromItButKeepsTheNewest) {
  testsupport::TempDir dir;
  const std::filesystem::path file = dir.path() / "truckgame.log";
  Log::SetFile(file);
  const int64_t mark = WriteRun(0, 3000);
  Log::SetFile({});
  std::filesystem::resize_file(file, 100);
  const std::vector<eng::LogLine> got = Log::Since(mark);
  // What the file no longer holds is gone; nothing is made up, the newest lines are all there.
  ASSERT_GE(got.size(), 1024u);
  EXPECT_LT(got.size(), 3000u);
  EXPECT_EQ(got.back().n, mark + 2999);
  for (const eng::LogLine& l : got) EXPECT_EQ(l.text, TextOf(int(l.n - mark)));
}

}  // namespace
