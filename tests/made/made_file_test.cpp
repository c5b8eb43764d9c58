// The made puzzles' file: its lines read and written, damage read past, a newer version
// left alone.
#include <gtest/gtest.h>

#include "made/made_file.h"

namespace {

using tv::MadeFileReading;
using tv::MadeRecord;

TEST(MadeFile, LinesThatAreRecordsAndLinesThatAreNot) {
  struct Case { const char* line; bool record; const char* code; MadeRecord r; };
  const Case cases[] = {
      {"A4CR-8JTB 51 72 1", true, "A4CR-8JTB", {51, 72, true, ""}},
      {"a4cr8jtb 51 72 0 2027-01-04", true, "A4CR-8JTB", {51, 72, false, "2027-01-04"}},
      {"  A4CR-8JTB\t999 999 0  ", true, "A4CR-8JTB", {999, 999, false, ""}},
      {"A4CR-8JTC 51 72 1", false, "", {}},            // the check symbol does not match
      {"A4CR-8JTB 1000 72 1", false, "", {}},          // more moves than the game counts
      {"A4CR-8JTB 51 -1 1", false, "", {}},
      {"A4CR-8JTB 51 72 2", false, "", {}},
      {"A4CR-8JTB 51 72", false, "", {}},
      {"A4CR-8JTB 51 72 1 2027-02-30", false, "", {}},  // no such day
      {"A4CR-8JTB 51 72 1 2027-01-04 more", false, "", {}},
      {"A4CR-8JTB 5x 72 1", false, "", {}},
      {"../torvelo.sav 1 1 1", false, "", {}},
      {"", false, "", {}},
  };
  for (const auto& c : cases) {
    const auto got = tv::parse_made_line(c.line);
    ASSERT_EQ(got.has_value(), c.record) << c.line;
    if (!c.record) continue;
    EXPECT_EQ(got->first, c.code) << c.line;
    EXPECT_EQ(got->second, c.r) << c.line;
  }
}

TEST(MadeFile, WrittenLinesReadBackTheSame) {
  const std::map<std::string, MadeRecord> table = {
      {"A4CR-8JTB", {51, 72, true, ""}}, {"AEAA-KF2N", {47, 999, false, "2027-01-04"}}};
  const auto lines = tv::made_file_lines(table);
  EXPECT_EQ(lines, (std::vector<std::string>{"torvelo-made 1", "A4CR-8JTB 51 72 1", "AEAA-KF2N 47 999 0 2027-01-04"}));
  const MadeFileReading r = tv::parse_made_file(lines);
  EXPECT_EQ(r.status, MadeFileReading::Status::read);
  EXPECT_EQ(r.skipped, 0);
  EXPECT_EQ(r.table, table);
}

TEST(MadeFile, ADamagedFileGivesTheRecordsItStillHolds) {
  // No version line, junk between the records, a code twice (the better of both is kept),
  // and the blank line an editor leaves at the end.
  const MadeFileReading r = tv::parse_made_file({"\xff\xfe garbage", "A4CR-8JTB 60 50 0", "A4CR-8JT",
                                                 "A4CR-8JTB 51 90 1 2027-01-09", "AEAA-KF2N 46 20 1", ""});
  EXPECT_EQ(r.status, MadeFileReading::Status::damaged);
  EXPECT_EQ(r.skipped, 2);
  ASSERT_EQ(r.table.size(), 2u);
  EXPECT_EQ(r.table.at("A4CR-8JTB"), (MadeRecord{51, 50, true, "2027-01-09"}));
  EXPECT_EQ(r.table.at("AEAA-KF2N"), (MadeRecord{46, 20, true, ""}));
}

TEST(MadeFile, ANewerVersionIsNotRead) {
  const MadeFileReading r = tv::parse_made_file({"torvelo-made 2", "A4CR-8JTB 51 72 1"});
  EXPECT_EQ(r.status, MadeFileReading::Status::newer);
  EXPECT_TRUE(r.table.empty());
}

TEST(MadeFile, TheBetterRecordTakesEachBestOnItsOwn) {
  EXPECT_EQ(tv::better_record({60, 30, false, ""}, {51, 90, true, "2027-01-05"}),
            (MadeRecord{51, 30, true, "2027-01-05"}));
  // Solved on its day twice (a file merged by hand): the first day counts.
  EXPECT_EQ(tv::better_record({51, 30, true, "2027-01-05"}, {51, 30, true, "2027-01-04"}).day, "2027-01-04");
}

}  // namespace
