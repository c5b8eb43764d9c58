// A records file that goes away while the game runs: deleted, a folder put in its place,
// or the whole storage folder gone. Wherever the player is at that moment, the run keeps
// every record it knows, and the file written once storage works again holds them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "index/index_flow.h"
#include "play/solved.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

enum class Trigger { deleted, folder_in_place, storage_gone };
enum class Where { index, puzzle };

// 25 records on puzzles 2..26; the run adds puzzle 1, the fixture's one-push puzzle.
std::vector<std::string> old_records() {
  std::vector<std::string> lines(170, "999|999|0");
  for (std::size_t i = 1; i <= 25; ++i) lines[i] = "0" + std::to_string(10 + i) + "|" + std::to_string(100 + i) + "|0";
  return lines;
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

std::vector<std::string> table_of(tv::controller& c) { return {c.mPuzzleList.begin() + 1, c.mPuzzleList.end()}; }

// The puzzles whose record is not what it should be, with what they show instead.
std::string lost(const std::vector<std::string>& expected, const std::vector<std::string>& table) {
  std::string out;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string now = i < table.size() ? table[i] : "<none>";
    if (now != expected[i]) out += " " + std::to_string(i + 1) + ":" + expected[i] + "->" + now;
  }
  return out;
}

void pull(test::GameRun& run, Trigger t) {
  const fs::path file = run.storage_folder() / "torvelo.sav";
  switch (t) {
    case Trigger::deleted: fs::remove(file); break;
    case Trigger::folder_in_place: fs::remove(file); fs::create_directory(file); break;
    case Trigger::storage_gone: fs::remove_all(run.storage_folder()); break;
  }
}

void mend(test::GameRun& run, Trigger t) {
  if (t == Trigger::folder_in_place) fs::remove(run.storage_folder() / "torvelo.sav");
  if (t == Trigger::storage_gone) fs::create_directory(run.storage_folder());
}

// From the index with puzzle 1 current: open it, push its box home, close the banner.
void solve_puzzle_1(test::GameRun& run) {
  test::wait_until_at_rest(run);
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "puzzle");
  run.tap(rt::Key::Right);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "index");
}

TEST(VanishedRecords, NoTriggerAnywhereLosesARecord) {
  for (const Trigger t : {Trigger::deleted, Trigger::folder_in_place, Trigger::storage_gone}) {
    for (const Where w : {Where::index, Where::puzzle}) {
      const char* names[] = {"deleted", "folder in place", "storage gone"};
      SCOPED_TRACE(testing::Message() << names[static_cast<int>(t)] << ", at the "
                                      << (w == Where::index ? "index" : "puzzle"));
      test::GameRun run;
      auto records = old_records();
      ASSERT_TRUE(run.storage().write_lines("torvelo.sav", records));
      test::enter_index(run, 0);
      ASSERT_EQ(lost(records, table_of(run.c())), "");

      if (w == Where::puzzle) {
        run.tap(rt::Key::Space);
        ASSERT_EQ(run.world().screen(), "puzzle");
        pull(run, t);
        run.tap(rt::Key::Escape);
        ASSERT_EQ(run.world().screen(), "index");
      } else {
        pull(run, t);
      }
      EXPECT_EQ(lost(records, table_of(run.c())), "");

      // A restart of the game, and the index again: still all there.
      test::wait_until_at_rest(run);
      run.tap(rt::Key::Escape);
      ASSERT_EQ(run.world().screen(), "intro");
      test::enter_index(run, 0);
      EXPECT_EQ(lost(records, table_of(run.c())), "");

      solve_puzzle_1(run);
      records[0] = "001|000|1";
      EXPECT_EQ(lost(records, table_of(run.c())), "");

      // Storage works again: the next write puts the whole table back.
      mend(run, t);
      solve_puzzle_1(run);
      EXPECT_FALSE(run.storage().has_pending("torvelo.sav"));
      const std::string disk = run.storage().read_text("torvelo.sav").value_or("");
      EXPECT_TRUE(disk == text_of(records)) << lost(records, rt::split_lines(disk));
    }
  }
}

}  // namespace
