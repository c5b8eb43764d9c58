// The maker: a code's puzzle is the same however often and in whatever slices it is made,
// stays the board first made for it, is sound (closed, at most 8 x 6, its limit the
// solver's minimum, not won by pushing toward targets), and plays like its part of the
// shipped set.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/puzzles/puzzle_reader.h"
#include "maker/board.h"
#include "maker/maker.h"
#include "maker/measures.h"
#include "solver/solver.h"

namespace maker {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

PuzzleCode code_of(const char* text) {
  const CodeReading r = read_code(text);
  EXPECT_EQ(r.error, CodeError::None) << text << ": " << r.message;
  return r.code;
}

// Version 1's boards as first made. Should this fail, the maker has changed what codes
// already handed out make: keep version 1 as it was and make the change a new version.
TEST(Maker, VersionOneBoardsStayAsFirstMade) {
  struct Case {
    const char* code;
    std::vector<std::string> rows;
    int limit;
  };
  const std::vector<Case> cases = {
      {"AP6F-33Q7", {"######", "#    ###", "# $$  .#", "# #  .##", "# @  ##", "######"}, 33},
      {"A9S4-3XVF", {"######", "# $+ #", "# $  #", "# $#.#", "#.   #", "######"}, 51},
      {"AK8Y-GX3Q", {" #######", "## . #@#", "#...$$ #", "# $ $  #", "# #    #", "########"}, 65},
      {"AX54-F2P5", {"########", "# .  . #", "# $*$$ #", "# . #  #", "###@#  #", "  ######"}, 43},
      {"A4CR-8JTB", {"########", "# $ .  #", "#@ $$ .#", "# .$.  #", "###  # #", "  ######"}, 51},
      {"AKEQ-634Y", {"########", "#.  ## #", "##.$   #", "# *.$$ #", "#   *@ #", "########"}, 58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const MadePuzzle p = make_puzzle(code_of(c.code));
    EXPECT_EQ(board_to_rows(p.board), c.rows);
    EXPECT_EQ(p.moves, c.limit);
  }
}

// Made twice, all at once and in slices as small as one position or as large as a frame's,
// a code gives the same board each time.
TEST(Maker, SameBoardHoweverItIsSliced) {
  std::vector<const char*> codes = {"AP6F-33Q7", "AX54-F2P5", "A4CR-8JTB"};
  if (kSanitized) codes.pop_back();
  for (const char* text : codes) {
    SCOPED_TRACE(text);
    const PuzzleCode code = code_of(text);
    const MadePuzzle whole = make_puzzle(code);
    std::vector<std::size_t> budgets = {1, 97, PuzzleMaker::kFrameBudget};
    for (std::size_t budget : budgets) {
      SCOPED_TRACE(budget);
      PuzzleMaker maker;
      ASSERT_TRUE(maker.start(code));
      EXPECT_FALSE(maker.done());
      int slices = 0;
      while (!maker.step(budget)) ++slices;
      EXPECT_TRUE(maker.done());
      EXPECT_EQ(board_to_rows(maker.puzzle().board), board_to_rows(whole.board));
      EXPECT_EQ(maker.puzzle().moves, whole.moves);
      EXPECT_EQ(maker.puzzle().solution, whole.solution);
      // No slice runs far past its budget: the work is spread as it was asked.
      EXPECT_LE(maker.work(), (slices + 1) * (budget + MakerV1::kRoomCost + 4));
      if (budget == 1) {
        EXPECT_GT(slices, 1000);
      }
    }
  }
}

TEST(Maker, ACodeThatIsNotValidStartsNothing) {
  PuzzleMaker maker;
  EXPECT_FALSE(maker.start({2, Difficulty::Easy, 0}));
  EXPECT_FALSE(maker.start({1, Difficulty::Easy, kSeedsV1}));
  EXPECT_FALSE(maker.step(1000));
  EXPECT_FALSE(maker.done());
  EXPECT_EQ(make_puzzle({2, Difficulty::Easy, 0}).moves, 0);
}

// What the shipped puzzles of a part measure: the fewest and the most.
struct Range {
  int low = 1 << 30, high = -1;
  void add(int v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool holds(int v) const { return v >= low && v <= high; }
};
struct PartRanges {
  Range boxes, moves, pushes, push_percent, changes, states;
};

PartRanges shipped_part(int from, int to) {
  std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
  const auto texts = puzzles::read_all_puzzles(in, to);
  PartRanges r;
  for (int n = from; n <= to; ++n) {
    const Board b = board_from_rows(texts[static_cast<std::size_t>(n - 1)].rows);
    const Measures m = measure(b);
    r.boxes.add(b.box_count);
    r.moves.add(m.moves);
    r.pushes.add(m.pushes);
    r.push_percent.add(100 * m.pushes / m.moves);
    r.changes.add(m.box_changes);
    r.states.add(static_cast<int>(m.reachable));
  }
  return r;
}

// Each made puzzle is sound and measures (measured anew here, not taken from the maker)
// within what the shipped puzzles of its part measure.
TEST(Maker, MadePuzzlesAreSoundAndPlayLikeTheirPartOfTheShippedSet) {
  struct Part {
    Difficulty difficulty;
    int from, to;
  };
  const int sample = kSanitized ? 2 : 8;
  for (const Part part : {Part{Difficulty::Easy, 11, 50}, Part{Difficulty::Medium, 51, 100},
                          Part{Difficulty::Hard, 101, 170}}) {
    SCOPED_TRACE(difficulty_name(part.difficulty));
    const PartRanges shipped = shipped_part(part.from, part.to);
    for (int i = 0; i < sample; ++i) {
      const PuzzleCode code{1, part.difficulty, static_cast<std::uint32_t>(90'001 + 7 * i)};
      SCOPED_TRACE(code_text(code));
      const MadePuzzle p = make_puzzle(code);
      const std::vector<std::string> rows = board_to_rows(p.board);
      EXPECT_FALSE(is_open(rows));
      EXPECT_LE(p.board.width, kCols);
      EXPECT_LE(p.board.height, kRows);
      const Board b = board_from_rows(rows);
      ASSERT_TRUE(b.fits);
      ASSERT_EQ(b.players, 1);
      ASSERT_EQ(b.box_count, b.target_count);
      const SolveResult s = solve(b);
      ASSERT_TRUE(s.solved);
      EXPECT_EQ(s.moves, p.moves);
      Board end;
      ASSERT_TRUE(replay(b, p.solution, end));
      EXPECT_EQ(end.boxes, end.targets);
      EXPECT_EQ(static_cast<int>(p.solution.size()), p.moves);
      EXPECT_FALSE(greedy_solvable(b));
      const Measures m = measure(b);
      EXPECT_EQ(m.fixed_boxes, 0u);
      EXPECT_EQ(m.moves, p.moves);
      EXPECT_TRUE(shipped.boxes.holds(b.box_count)) << b.box_count;
      EXPECT_TRUE(shipped.moves.holds(m.moves)) << m.moves;
      EXPECT_TRUE(shipped.pushes.holds(m.pushes)) << m.pushes;
      EXPECT_TRUE(shipped.push_percent.holds(100 * m.pushes / m.moves)) << m.pushes << " of " << m.moves;
      EXPECT_TRUE(shipped.changes.holds(m.box_changes)) << m.box_changes;
      EXPECT_TRUE(shipped.states.holds(static_cast<int>(m.reachable))) << m.reachable;
    }
  }
}

TEST(Maker, PuzzleLinesAreThePuzzleFilesNotation) {
  const PuzzleCode code = code_of("A4CR-8JTB");
  const std::vector<std::string> lines = puzzle_lines(code, make_puzzle(code));
  const std::vector<std::string> expected = {"########", "# $ .  #", "#@ $$ .#", "# .$.  #", "###  # #", "  ######",
                                             "Title: A4CR-8JTB (hard)", "Author: Torvelo Maker", "Limit: 51"};
  EXPECT_EQ(lines, expected);
}

TEST(Maker, CodeForSeedWrapsIntoTheVersionsSeeds) {
  EXPECT_EQ(code_for_seed(Difficulty::Hard, 5), (PuzzleCode{1, Difficulty::Hard, 5}));
  EXPECT_EQ(code_for_seed(Difficulty::Easy, std::uint64_t{kSeedsV1} * 3 + 2), (PuzzleCode{1, Difficulty::Easy, 2}));
}

}  // namespace
}  // namespace maker
