// Records that are never lost: unreadable and damaged files, storage that takes no
// writes, and two copies of the game on one storage folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "play/pieces.h"
#include "play/solved.h"
#include "records/records_file.h"
#include "records/settings_file.h"
#include "support/game_run.h"

namespace {

std::vector<std::string> some_records() {
  std::vector<std::string> lines(170, "999|999|0");
  for (std::size_t i = 0; i < 170; i += 7) lines[i] = "0" + std::to_string(10 + i % 90) + "|100|0";
  return lines;
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

std::string file_text(test::GameRun& run) { return run.storage().read_text("torvelo.sav").value_or("<none>"); }

rt::Platform catching(std::vector<std::string>& errors) {
  rt::Platform p;
  p.error_sink = [&errors](std::string_view line) { errors.emplace_back(line); };
  return p;
}

void solve(tv::controller& c, int n, int moves, int seconds, int limit) {
  c.mCurrentMoves = moves;
  c.mTime = seconds;
  c.mLimit = limit;
  tv::write_puzzle_save(c, n);
}

// A second copy of the game on the storage folder of a first.
struct OtherCopy {
  explicit OtherCopy(const std::filesystem::path& storage) {
    rt::Assets assets = rt::Assets::load(TORVELO_SOURCE_DIR "/assets");
    headless = std::make_unique<rt::Headless>(std::move(assets), rt::Storage(storage), rt::Platform{});
    headless->start(tv::game_start(game));
  }
  tv::controller& c() { return tv::hub(headless->world()); }
  tv::Game game;
  std::unique_ptr<rt::Headless> headless;
};

TEST(RecordsKeeping, AFileThatCannotBeReadIsNeverReplaced) {
  std::vector<std::string> errors;
  test::GameRun run(test::kFixturePuzzles, catching(errors));
  auto& c = run.c();
  const std::string saved = text_of(some_records());
  std::ofstream(run.storage_folder() / "torvelo.sav", std::ios::binary) << saved;
  run.storage().unreadable.insert("torvelo.sav");
  tv::load_game(c);
  solve(c, 2, 30, 40, 20);
  tv::load_game(c);  // the next visit of the index
  tv::clearwrite_puzzle_save(c, 8);
  run.storage().unreadable.clear();
  EXPECT_EQ(file_text(run), saved);
  // The game plays on with its own table, and said so once.
  EXPECT_EQ(c.mPuzzleList[2], "030|040|0");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "torvelo: torvelo.sav cannot be read; records are kept in memory only");
  // A restart of the game builds a new hub; the run still knows its records.
  run.storage().unreadable.insert("torvelo.sav");
  run.world().restart_game();
  run.frames(1);
  tv::load_game(run.c());
  EXPECT_EQ(run.c().mPuzzleList[2], "030|040|0");
}

TEST(RecordsKeeping, TwoCopiesOnOneFolderKeepEachOthersRecords) {
  test::GameRun run;
  OtherCopy other(run.storage_folder());
  auto& a = run.c();
  auto& b = other.c();
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", some_records()));
  tv::load_game(a);
  tv::load_game(b);
  solve(a, 3, 12, 30, 10);
  solve(b, 5, 20, 50, 20);
  tv::clearwrite_puzzle_save(a, 8);
  solve(b, 3, 11, 60, 10);  // b's solve is measured against a's record on disk
  auto expected = some_records();
  expected[2] = "011|030|0";
  expected[4] = "020|050|1";
  expected[7] = "999|999|0";
  EXPECT_EQ(file_text(run), text_of(expected));
  tv::load_game(a);
  EXPECT_EQ(a.mPuzzleList[5], "020|050|1");
}

TEST(RecordsKeeping, WhileWritesFailTheTableStaysTheTruth) {
  std::vector<std::string> errors;
  test::GameRun run(test::kFixturePuzzles, catching(errors));
  run.open_puzzle(1, 0);
  const std::string before = file_text(run);
  run.storage().fail_write_after = 0;  // a full disk
  run.world().first<tv::player>()->move_right();
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_EQ(file_text(run), before);
  run.world().goto_screen("index");
  run.frames(1);
  EXPECT_EQ(run.c().mPuzzleList[1], "001|000|1");
  tv::get_puzzle_save(run.c(), 1);
  EXPECT_EQ(run.c().mSave_Moves, 1);
  ASSERT_EQ(errors, std::vector<std::string>{"torvelo: torvelo.sav cannot be written; records are not being kept"});
  // The disk has room again: the next change writes the waiting record with it.
  run.storage().fail_write_after.reset();
  tv::clearwrite_puzzle_save(run.c(), 3);
  const auto lines = run.storage().read_lines("torvelo.sav");
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[0], "001|000|1");
  EXPECT_EQ(errors.size(), 1u);
}

// A full disk holds a solve back; the player deletes the records file to make room.
// What waits to be written is two lines, not a file of records with defaults around them.
TEST(RecordsKeeping, ChangesWaitingForAFileThatIsGoneAreNoFileOfRecords) {
  test::GameRun run;
  auto& c = run.c();
  const auto records = some_records();
  ASSERT_TRUE(run.storage().write_lines("torvelo.sav", records));
  tv::load_game(c);
  run.storage().fail_write_after = 0;
  solve(c, 2, 30, 40, 20);
  ASSERT_TRUE(run.storage().has_pending("torvelo.sav"));
  std::filesystem::remove(run.storage_folder() / "torvelo.sav");
  tv::load_game(c);
  run.storage().fail_write_after.reset();
  solve(c, 8, 90, 500, 5);  // worse than puzzle 8's record in both: it stays
  auto expected = records;
  expected[1] = "030|040|0";
  EXPECT_EQ(c.mPuzzleList[8], records[7]);
  EXPECT_EQ(file_text(run), text_of(expected));
}

TEST(RecordsKeeping, EveryLineTheGameDidNotChangeStaysAsItWas) {
  test::GameRun run;
  auto& c = run.c();
  // Lone CR line ends, then damaged lines of every kind, some partly readable.
  const std::string cr = "050|120|0\r040|100|1\r";
  const std::vector<std::string> damaged = {"12|", "050|1x0|0", "abc|120|0", "050|120|0 and more", "", "  7|  8|1",
                                            "\xff\xfe|999|0"};
  std::string text = cr;
  for (const auto& d : damaged) text += d + "\r\n";
  std::ofstream(run.storage_folder() / "torvelo.sav", std::ios::binary) << text;
  tv::load_game(c);
  EXPECT_EQ(c.mPuzzleList[1], "050|120|0");
  EXPECT_EQ(c.mPuzzleList[2], "040|100|1");
  solve(c, 170, 5, 6, 5);
  const auto lines = run.storage().read_lines("torvelo.sav");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 170u);
  EXPECT_EQ((*lines)[0], "050|120|0");
  EXPECT_EQ((*lines)[1], "040|100|1");
  for (std::size_t i = 0; i < damaged.size(); ++i) EXPECT_EQ((*lines)[2 + i], damaged[i]) << i;
  for (std::size_t i = 2 + damaged.size(); i < 169; ++i) EXPECT_EQ((*lines)[i], "999|999|0") << i;
  EXPECT_EQ((*lines)[169], "005|006|1");
}

TEST(RecordsKeeping, OversizedFilesAreReadOnlyAsFarAsTheFormatsGo) {
  test::GameRun run;
  auto& c = run.c();
  {
    std::ofstream out(run.storage_folder() / "torvelo.sav", std::ios::binary);
    out << "050|120|0" << std::string(1u << 20, '7') << "\n";
    for (int i = 0; i < 200000; ++i) out << "\n";
  }
  tv::load_game(c);
  // A damaged line read by position, as ever, and kept only as far as it can matter.
  EXPECT_EQ(tv::record_moves(c.mPuzzleList[1]), 50);
  EXPECT_LE(c.mPuzzleList[1].size(), 256u);
  tv::clearwrite_puzzle_save(c, 2);
  const auto size = std::filesystem::file_size(run.storage_folder() / "torvelo.sav");
  EXPECT_LT(size, 170u * 300u);

  // A first settings line of a megabyte is cut and written back short.
  std::ofstream(run.storage_folder() / "torvelo.ini", std::ios::binary) << "0102" << std::string(1u << 20, '9') << "\n";
  tv::load_settings(c);
  EXPECT_EQ(c.mSettings.substr(0, 4), "0102");
  EXPECT_LE(c.mSettings.size(), 64u);
  EXPECT_LE(std::filesystem::file_size(run.storage_folder() / "torvelo.ini"), 65u);
}

// Both files as an editor that marks its UTF-8 texts saves them.
TEST(RecordsKeeping, ABytemarkFromAnEditorHidesNoRecordAndNoSetting) {
  test::GameRun run;
  auto& c = run.c();
  const auto records = some_records();
  std::ofstream(run.storage_folder() / "torvelo.sav", std::ios::binary) << "\xEF\xBB\xBF" << text_of(records);
  std::ofstream(run.storage_folder() / "torvelo.ini", std::ios::binary) << "\xEF\xBB\xBF" "0102\r\n";
  tv::load_game(c);
  tv::load_settings(c);
  EXPECT_EQ(c.mPuzzleList[1], records[0]);
  EXPECT_EQ(c.mSettings, "0102");
  // A worse solve of puzzle 1 is measured against its stored record.
  solve(c, 1, 90, 500, 5);
  EXPECT_EQ(c.mPuzzleList[1], records[0]);
}

}  // namespace
