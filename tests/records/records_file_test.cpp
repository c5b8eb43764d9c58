// The records: the table, the file, the record rules and what the index shows of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "records/records_file.h"
#include "support/game_run.h"

namespace {

std::vector<std::string> default_lines() { return std::vector<std::string>(170, "999|999|0"); }

std::vector<std::string> file_lines(test::GameRun& run) {
  auto lines = run.storage().read_lines("torvelo.sav");
  return lines ? *lines : std::vector<std::string>{};
}

TEST(RecordsFile, FirstVisitToTheIndexCreatesTheFile) {
  test::GameRun run;
  EXPECT_FALSE(run.storage().exists("torvelo.sav"));
  run.frames(31);
  run.world().goto_screen("index");
  run.frames(1);
  EXPECT_EQ(file_lines(run), default_lines());
  EXPECT_EQ(*run.storage().read_text("torvelo.sav"), [] {
    std::string text;
    for (int i = 0; i < 170; ++i) text += "999|999|0\n";
    return text;
  }());
  EXPECT_EQ(tv::get_index_line(run.c().mPuzzleList[1], 1), "-TUTORIAL-");
  EXPECT_EQ(tv::get_index_line(run.c().mPuzzleList[2], 2), "-EMPTY-");
}

TEST(RecordsFile, ASolveKeepsTheBetterMovesAndTheBetterTimeApart) {
  struct Case { const char* stored; int moves, seconds, limit; const char* result; int kind; };
  const Case cases[] = {
      {"050|120|0", 60, 100, 40, "050|100|0", 1},
      {"050|120|0", 40, 200, 40, "040|120|1", 2},
      {"999|999|0", 41, 10, 40, "041|010|0", 1},    // one above the minimum
      {"999|999|0", 40, 10, 40, "040|010|1", 2},    // at the minimum
      {"040|120|1", 50, 130, 40, "040|120|1", 2},   // worse in both: unchanged
      {"050|120|1", 45, 200, 40, "045|120|0", 1},   // the flag is worked out afresh
      {"999|999|0", 1200, 300, 40, "999|300|0", 0}, // 999 moves or more: still no record
      {"999|300|0", 1000, 200, 40, "999|200|0", 0},
      {"999|999|0", 30, 999, 40, "030|999|1", 2},
      {"050|120|0", 0, 0, -1, "050|120|0", 1},      // no puzzle read: nothing recorded
  };
  for (const auto& k : cases) {
    test::GameRun run;
    auto lines = default_lines();
    lines[6] = k.stored;
    ASSERT_TRUE(run.storage().write_lines("torvelo.sav", lines));
    auto& c = run.c();
    tv::load_game(c);
    c.mCurrentMoves = k.moves;
    c.mTime = k.seconds;
    c.mLimit = k.limit;
    tv::write_puzzle_save(c, 7);
    EXPECT_EQ(c.mPuzzleList[7], k.result) << k.stored << " " << k.moves;
    EXPECT_EQ(file_lines(run)[6], k.result) << k.stored << " " << k.moves;
    EXPECT_EQ(tv::is_solved(c.mPuzzleList[7]), k.kind) << k.result;
    // The old record stays in the hub's fields until the next puzzle start.
    EXPECT_EQ(c.mSave_Moves, tv::record_moves(k.stored));
  }
}

TEST(RecordsFile, WhatTheIndexShowsOfARecord) {
  struct Case { const char* record; int n; int kind; const char* line; };
  const Case cases[] = {
      {"034|065|0", 2, 1, "034 01:05"},
      {"034|065|1", 1, 2, "034 01:05"},
      {"034|999|0", 2, 1, "034 XX:XX"},
      {"999|300|0", 1, 0, "-TUTORIAL-"},
      {"999|999|1", 5, 0, "-EMPTY-"},
      // Damaged records count as none.
      {"", 1, 0, "-TUTORIAL-"},
      {"034|065|", 2, 0, "-EMPTY-"},
      {"3x4|065|1", 2, 0, "-EMPTY-"},
      {"034|0 5|1", 2, 0, "-EMPTY-"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(tv::is_solved(k.record), k.kind) << '"' << k.record << '"';
    EXPECT_EQ(tv::get_index_line(k.record, k.n), k.line) << '"' << k.record << '"';
  }
}

TEST(RecordsFile, LoadingTakesDamagedShortAndLongFilesSoundly) {
  test::GameRun run;
  auto& c = run.c();
  // CR LF endings, damaged lines, only five lines.
  std::ofstream(run.storage_folder() / "torvelo.sav", std::ios::binary)
      << "012|065|1\r\n\r\n12|\r\nabc|120|0\r\n050|1x0|0\r\n";
  tv::load_game(c);
  EXPECT_EQ(c.mPuzzleList[1], "012|065|1");
  for (int i = 2; i <= 170; ++i) EXPECT_EQ(c.mPuzzleList[i], "999|999|0") << i;
  tv::get_puzzle_save(c, 4);
  EXPECT_EQ(c.mSave_Moves, 999);
  EXPECT_EQ(c.mSave_Time, 999);
  tv::get_puzzle_save(c, 1);
  EXPECT_EQ(c.mSave_Moves, 12);
  EXPECT_EQ(c.mSave_Time, 65);

  // More than 170 lines: the rest is ignored and cut at the next write.
  auto lines = default_lines();
  lines.push_back("001|001|1");
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", lines));
  tv::load_game(c);
  tv::clearwrite_puzzle_save(c, 3);
  EXPECT_EQ(file_lines(run), default_lines());
}

TEST(RecordsFile, ClearingRewritesThatPuzzlesLineOnly) {
  test::GameRun run;
  auto lines = default_lines();
  for (int i = 0; i < 170; i += 7) lines[static_cast<std::size_t>(i)] = "0" + std::to_string(10 + i % 90) + "|100|0";
  lines[4] = "020|030|1";
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", lines));
  auto& c = run.c();
  tv::load_game(c);
  tv::clearwrite_puzzle_save(c, 5);
  auto expected = lines;
  expected[4] = "999|999|0";
  EXPECT_EQ(file_lines(run), expected);
  EXPECT_EQ(c.mPuzzleList[5], "999|999|0");
}

TEST(RecordsFile, AVanishedOrShortFileLeavesTheRecordToTheTable) {
  test::GameRun run;
  auto& c = run.c();
  c.mPuzzleList[9] = "033|044|0";
  tv::get_puzzle_save(c, 9);  // no file at all
  EXPECT_EQ(c.mSave_Moves, 33);
  EXPECT_EQ(c.mSave_Time, 44);
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", {"001|002|1"}));
  tv::get_puzzle_save(c, 9);
  EXPECT_EQ(c.mSave_Moves, 33);
  tv::get_puzzle_save(c, 1);  // the file is the reference where it has the line
  EXPECT_EQ(c.mSave_Moves, 1);
}

// The file deleted while a puzzle is played: the next write brings back every record the
// table holds, not just the one that changed.
TEST(RecordsFile, AFileDeletedDuringPlayIsWrittenAgainFromTheTable) {
  test::GameRun run;
  auto& c = run.c();
  std::vector<std::string> lines = default_lines();
  lines[2] = "020|030|0";
  lines[99] = "040|050|1";
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", lines));
  tv::load_game(c);
  ASSERT_TRUE(run.storage().remove("torvelo.sav"));
  c.mCurrentMoves = 7;
  c.mTime = 8;
  c.mLimit = 5;
  tv::write_puzzle_save(c, 6);
  lines[5] = "007|008|0";
  EXPECT_EQ(file_lines(run), lines);

  ASSERT_TRUE(run.storage().remove("torvelo.sav"));
  tv::clearwrite_puzzle_save(c, 3);
  lines[2] = "999|999|0";
  EXPECT_EQ(file_lines(run), lines);
}

TEST(RecordsFile, AFailedRewriteKeepsTheOldFileAndTheNewTable) {
  std::vector<std::string> debug;
  rt::Platform platform;
  platform.debug_sink = [&debug](std::string_view l) { debug.emplace_back(l); };
  test::GameRun run(test::kFixturePuzzles, platform);
  auto& c = run.c();
  run.g().mDebug = 1;
  auto lines = default_lines();
  lines[1] = "050|120|0";
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", lines));
  const std::string before = *run.storage().read_text("torvelo.sav");
  tv::load_game(c);

  // Stopped half way through the temporary file.
  run.storage().fail_write_after = 100;
  c.mCurrentMoves = 40;
  c.mTime = 90;
  c.mLimit = 40;
  tv::write_puzzle_save(c, 2);
  EXPECT_EQ(c.mPuzzleList[2], "040|090|1");
  EXPECT_EQ(*run.storage().read_text("torvelo.sav"), before);
  run.storage().fail_write_after.reset();

  // A disk that takes nothing at all.
  run.storage().fail_write_after = 0;
  tv::clearwrite_puzzle_save(c, 2);
  EXPECT_EQ(c.mPuzzleList[2], "999|999|0");
  EXPECT_EQ(*run.storage().read_text("torvelo.sav"), before);
  EXPECT_EQ(std::count(debug.begin(), debug.end(), "DEBUG : records file not written, records kept in memory"), 2);
}

}  // namespace
