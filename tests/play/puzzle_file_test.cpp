// Reading a puzzle out of the puzzle file, as the nine-line window takes it.
#include <gtest/gtest.h>

#include <sstream>

#include "play/puzzle_file.h"

namespace {

// Feeding the reader from memory lets each test spell out its line endings exactly.
play::PuzzleText read(const std::string& text, int n) {
  std::istringstream in(text);
  return play::read_puzzle_text(in, n);
}

// A blank counts as outside when it starts the row or follows a percent sign, and this spreads to
// the right: in "X%  X" the first blank becomes a percent sign, and so then does the second.
// Blanks after a wall stay as floor.
TEST(Cleanup, BlanksOutsideThePuzzleBecomePercent) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"   XXXX", "%%%XXXX"},
      {"X  $ .X", "X  $ .X"},
      {"  X X", "%%X X"},
      {"% X", "%%X"},
      {"", ""},
      {"X%  X", "X%%%X"},
  };
  for (const auto& c : cases) EXPECT_EQ(play::cleanup(c.in), c.out) << "'" << c.in << "'";
}

// The titles 1 and 10 share a beginning, so a search for part of a title would confuse them.
const char* kTwoPuzzles =
    "#####\r\n"
    "#@$.#\r\n"
    "#####\r\n"
    "Title: Level 1\r\n"
    "Author: Us\r\n"
    "Limit: 1\r\n"
    "\r\n"
    "  ####\r\n"
    "###  #\r\n"
    "#@$. #\r\n"
    "######\r\n"
    "Title: Level 10\r\n"
    "Author: Us\r\n"
    "Limit 2\r\n";

TEST(PuzzleFile, FindsEachPuzzleByItsExactTitle) {
  auto one = read(kTwoPuzzles, 1);
  ASSERT_TRUE(one.found);
  EXPECT_EQ(one.rows, (std::vector<std::string>{"XXXXX", "X@$.X", "XXXXX"}));
  EXPECT_EQ(one.limit, 1);

  auto ten = read(kTwoPuzzles, 10);
  ASSERT_TRUE(ten.found);
  // Only the puzzle's own four rows may appear, not the blank line or the first puzzle's limit
  // above them.
  EXPECT_EQ(ten.rows, (std::vector<std::string>{"%%XXXX", "XXX  X", "X@$. X", "XXXXXX"}));
  EXPECT_EQ(ten.limit, 2);  // a blank instead of the colon reads the same

  // Level 10 must not answer for 100 either; an absent puzzle has the limit -1.
  EXPECT_FALSE(read(kTwoPuzzles, 100).found);
  EXPECT_EQ(read(kTwoPuzzles, 100).limit, -1);
}

TEST(PuzzleFile, OnlyTheLineTerminatorIsRemoved) {
  // The same puzzle saved with LF endings and without a final line break.
  auto lf = read("#####\n#@$.#\n#####\nTitle: Level 1\nAuthor: Us\nLimit: 1", 1);
  ASSERT_TRUE(lf.found);
  // Cutting two characters from every line, as suits CR LF, would lose the last wall here: "#####"
  // would come out as "XXXX".
  EXPECT_EQ(lf.rows, (std::vector<std::string>{"XXXXX", "X@$.X", "XXXXX"}));
  EXPECT_EQ(lf.limit, 1);
}

TEST(PuzzleFile, DamagedEntriesCountAsNotFound) {
  struct Case { const char* name; const char* text; };
  const Case cases[] = {
      {"leading zero in the title", "#@$.#\nTitle: Level 01\nLimit: 3\n"},
      {"no limit after the title", "#@$.#\nTitle: Level 1\nAuthor: Us\n"},
      {"limit without a number", "#@$.#\nTitle: Level 1\nLimit: many\n"},
      {"limit too short", "#@$.#\nTitle: Level 1\nLimit\n"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    auto r = read(c.text, 1);
    EXPECT_FALSE(r.found) << c.name;
    EXPECT_EQ(r.limit, -1) << c.name;
    // A row stands before the fault in all but the empty file, yet none may be handed back with a
    // failed read.
    EXPECT_TRUE(r.rows.empty()) << c.name;
    EXPECT_FALSE(r.problem.empty()) << c.name;
  }
  EXPECT_FALSE(play::read_puzzle_file("/nonexistent/Torvelo.txt", 1).found);
}

TEST(PuzzleFile, RowsBetweenTitleAndLimitAreTaken) {
  auto r = read("#####\nTitle: Level 3\n#@$.#\nLimit: 1\n", 3);
  // The puzzle is found by its title and not its position, since number 3 is the only entry. Rows
  // from both sides of the title keep their file order.
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.rows, (std::vector<std::string>{"XXXXX", "X@$.X"}));
}

}  // namespace
