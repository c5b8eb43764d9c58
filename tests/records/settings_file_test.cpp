// The settings string and its one-line file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "records/settings_file.h"
#include "support/game_run.h"

namespace {

std::string file_text(test::GameRun& run) { return run.storage().read_text("torvelo.ini").value_or("<none>"); }

void put_file(test::GameRun& run, const std::string& text) {
  std::ofstream(run.storage_folder() / "torvelo.ini", std::ios::binary) << text;
}

TEST(SettingsFile, TheIntroCreatesTheFileOnFirstRun) {
  test::GameRun run;  // the intro starts with the game
  EXPECT_EQ(run.c().mSettings, "1111");
  EXPECT_EQ(file_text(run), "1111\n");
}

TEST(SettingsFile, ShortLinesAreCompletedOrReplacedAndWrittenBack) {
  struct Case { const char* file; const char* settings; const char* written; };
  const Case cases[] = {
      {"101\n", "1011", "1011\n"},
      {"10\n", "1111", "1111\n"},
      {"\n", "1111", "1111\n"},
      {"", "1111", "1111\n"},
      {"101\r\n0000\r\n", "1011", "1011\n"},  // later lines are dropped
      {"010299\n", "010299", "010299\n"},     // long lines are kept until the next write
      {"0102\nxyz\n", "0102", "0102\nxyz\n"},
      {"0x1a\n", "0111", "0x1a\n"},           // a character that is not a digit counts as 1
  };
  for (const auto& k : cases) {
    test::GameRun run;
    put_file(run, k.file);
    tv::load_settings(run.c());
    EXPECT_EQ(run.c().mSettings, k.settings) << '"' << k.file << '"';
    EXPECT_EQ(file_text(run), k.written) << '"' << k.file << '"';
  }
}

TEST(SettingsFile, SixCharactersAreReadByTheirFirstFourAndCutAtTheNextWrite) {
  test::GameRun run;
  put_file(run, "010299\n");
  auto& c = run.c();
  tv::load_settings(c);
  const int expected[] = {0, 1, 0, 2};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(tv::settings_digit(c.mSettings, i), expected[i - 1]) << i;
  // The virtual-gamepad reset at a puzzle start writes four characters.
  c.mSettings = c.mSettings.substr(0, 3) + "1";
  tv::save_settings(c);
  EXPECT_EQ(file_text(run), "0101\n");
  EXPECT_EQ(tv::settings_digit("", 2), 1);
  EXPECT_EQ(tv::settings_digit("1?", 2), 1);
}

TEST(SettingsFile, AFailedWriteKeepsTheValueAndTheOldFile) {
  test::GameRun run;
  auto& c = run.c();
  ASSERT_EQ(file_text(run), "1111\n");
  run.storage().fail_write_after = 2;
  c.mSettings = "0002";
  tv::save_settings(c);
  EXPECT_EQ(file_text(run), "1111\n");
  EXPECT_EQ(c.mSettings, "0002");
}

// The puzzle start's pad reset and a music switch write the whole string: still not over a
// file that could not be read.
TEST(SettingsFile, AFileThatCannotBeReadIsNeverReplacedByDefaults) {
  test::GameRun run;
  auto& c = run.c();
  put_file(run, "0102\n");
  run.storage().unreadable.insert("torvelo.ini");
  tv::load_settings(c);
  EXPECT_EQ(c.mSettings, "1111");
  c.mSettings = "1101";
  tv::save_settings(c);
  tv::load_settings(c);  // the next start of the intro
  EXPECT_EQ(c.mSettings, "1101");
  run.storage().unreadable.clear();
  EXPECT_EQ(file_text(run), "0102\n");
}

}  // namespace
