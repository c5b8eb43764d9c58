#include <gtest/gtest.h>

#include "runtime/storage.h"
#include "support/temp_dir.h"

namespace {

TEST(Storage, WritesReadsAndRefusesNamesOutsideTheFolder) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  EXPECT_FALSE(s.exists("a.txt"));
  ASSERT_TRUE(s.write_lines("a.txt", {"one", "", "three"}));
  EXPECT_EQ(*s.read_text("a.txt"), "one\n\nthree\n");
  EXPECT_EQ(*s.read_lines("a.txt"), (std::vector<std::string>{"one", "", "three"}));
  EXPECT_FALSE(s.write_lines("../escape.txt", {"x"}));
  EXPECT_FALSE(s.write_lines("sub/x.txt", {"x"}));
  EXPECT_FALSE(s.read_lines("..").has_value());
  EXPECT_TRUE(s.remove("a.txt"));
  EXPECT_FALSE(s.exists("a.txt"));
  EXPECT_FALSE(s.read_lines("a.txt").has_value());
}

TEST(Storage, LinesEndingInCrLfOrNothingReadTheSame) {
  EXPECT_EQ(rt::split_lines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rt::split_lines("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rt::split_lines(""), std::vector<std::string>{});
}

TEST(Storage, AnInterruptedRewriteLeavesTheOldFileWhole) {
  test::TempDir dir;
  rt::Storage s(dir.path());
  ASSERT_TRUE(s.write_lines("r.sav", {"050|120|0", "999|999|0"}));
  s.fail_write_after = 4;
  EXPECT_FALSE(s.write_lines("r.sav", {"040|100|1", "999|999|0"}));
  EXPECT_EQ(*s.read_text("r.sav"), "050|120|0\n999|999|0\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.sav.tmp"));
}

TEST(Storage, AFolderThatCannotBeWrittenFailsWithoutHarm) {
  rt::Storage s("/nonexistent-folder-for-torvelo-tests");
  EXPECT_FALSE(s.write_lines("x.ini", {"1111"}));
  EXPECT_FALSE(s.exists("x.ini"));
}

}  // namespace
