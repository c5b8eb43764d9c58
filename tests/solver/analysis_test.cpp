// The help's analysis of one position: the verdict, the fewest-moves solution and the
// lost boxes, on small boards whose answer can be seen by eye, and sliced any way.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "solver/analysis.h"
#include "support/puzzle_rows.h"

namespace solver {
namespace {

using test::board_of;

Mask cells(const std::vector<std::pair<int, int>>& row_col) {
  Mask m = 0;
  for (auto [r, c] : row_col) m |= bit(cell_index(r, c));
  return m;
}

void finish(Analysis& a, std::size_t budget) {
  for (int guard = 0; !a.done() && guard < 1'000'000; ++guard) a.run(budget);
  ASSERT_TRUE(a.done());
}

TEST(Analysis, VerdictSolutionAndLostBoxes) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Verdict verdict;
    bool at_once;  // decided by start() alone, before any search
    Mask lost;
    int moves;  // of the solution; -1 without one
  };
  const std::vector<Case> cases = {
      {"one push", {"#####", "#@$.#", "#####"}, Verdict::Solvable, false, 0, 1},
      {"already solved", {"####", "#@*#", "####"}, Verdict::Solvable, true, 0, 0},
      {"detour round the box", {"######", "#    #", "#.@$ #", "#    #", "######"}, Verdict::Solvable,
       false, 0, 6},
      {"box on a dead cell", {"######", "#$  .#", "#  @ #", "######"}, Verdict::Dead, true,
       cells({{1, 1}}), -1},
      // Each box alone could be pushed along the wall onto a target; side by side neither
      // can move again.
      {"frozen pair against a wall", {"#######", "#.$$. #", "#  @  #", "#######"}, Verdict::Dead,
       true, cells({{1, 2}, {1, 3}}), -1},
      // The box on its target is frozen as well, and is not lost.
      {"frozen with a box on its target", {"######", "#@$*.#", "######"}, Verdict::Dead, true,
       cells({{1, 2}}), -1},
      // Both boxes can reach the corner target, but the one on the top row can reach the
      // other target only with the player in that corner, where it can never get.
      {"two boxes for one target", {"#######", "#.$.@ #", "#$    #", "#     #", "#######"},
       Verdict::Dead, false, 0, -1},
      // The top row's only target holds a box in the corner, which can never move away.
      {"a box lost only by search", {"#######", "#* $@ #", "#.    #", "#     #", "#######"},
       Verdict::Dead, false, cells({{1, 3}}), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Board b = board_of(c.rows);
    Analysis a;
    a.start(b);
    EXPECT_EQ(a.verdict() != Verdict::Unknown, c.at_once);
    finish(a, 4096);
    EXPECT_EQ(a.verdict(), c.verdict);
    EXPECT_EQ(a.lost_boxes(), c.lost);
    if (c.moves < 0) continue;
    EXPECT_EQ(static_cast<int>(a.solution().size()), c.moves);
    Board end;
    ASSERT_TRUE(replay(b, a.solution(), end)) << a.solution();
    EXPECT_EQ(end.boxes, end.targets);
  }
}

// The work is counted in positions, never in time: however the budget is cut, the
// answer and the work it took are the same, so the frame it arrives in is too.
TEST(Analysis, SlicesOfAnySizeGiveTheSameAnswerForTheSameWork) {
  const std::vector<std::vector<std::string>> boards = {
      {"########", "#@     #", "# $ $  #", "#  ..  #", "########"},
      {"#######", "#* $@ #", "#.    #", "#     #", "#######"},
  };
  for (const auto& rows : boards) {
    const Board b = board_of(rows);
    Analysis whole;
    whole.start(b);
    whole.run(std::size_t{1} << 30);
    ASSERT_TRUE(whole.done());
    for (std::size_t budget : {1u, 3u, 5u, 64u}) {
      SCOPED_TRACE(budget);
      Analysis sliced;
      sliced.start(b);
      std::size_t used = 0;
      while (!sliced.done()) {
        const std::size_t n = sliced.run(budget);
        EXPECT_LT(n, budget + BoxSearch::kCost);
        used += n;
      }
      EXPECT_EQ(sliced.verdict(), whole.verdict());
      EXPECT_EQ(sliced.solution(), whole.solution());
      EXPECT_EQ(sliced.lost_boxes(), whole.lost_boxes());
      EXPECT_EQ(used, whole.states());
      EXPECT_EQ(sliced.states(), whole.states());
    }
  }
}

// A new start forgets the search in progress, even one cut off in the middle.
TEST(Analysis, StartingAgainForgetsTheSearchInProgress) {
  Analysis a;
  a.start(board_of({"#######", "#* $@ #", "#.    #", "#     #", "#######"}));
  a.run(3);
  ASSERT_FALSE(a.done());
  a.start(board_of({"#####", "#@$.#", "#####"}));
  finish(a, 4096);
  EXPECT_EQ(a.verdict(), Verdict::Solvable);
  EXPECT_EQ(a.solution(), "R");
  EXPECT_EQ(a.lost_boxes(), 0u);
}

// Without the lost boxes the analysis ends at the verdict; a board it cannot speak of
// (no player, more boxes than targets) is left unknown, never called dead.
TEST(Analysis, VerdictOnlyAndBoardsWithoutAnAnswer) {
  Analysis a;
  a.start(board_of({"#######", "#* $@ #", "#.    #", "#     #", "#######"}), false);
  finish(a, 4096);
  EXPECT_EQ(a.verdict(), Verdict::Dead);
  EXPECT_EQ(a.lost_boxes(), 0u);

  for (const auto& rows : std::vector<std::vector<std::string>>{{"#####", "# $.#", "#####"},
                                                                 {"######", "#@$$.#", "######"}}) {
    a.start(board_of(rows));
    EXPECT_TRUE(a.done());
    EXPECT_EQ(a.verdict(), Verdict::Unknown);
  }
}

}  // namespace
}  // namespace solver
