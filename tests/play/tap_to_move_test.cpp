// Taps on the board: a neighbour is one move, a free cell further away a shortest walk.
#include <gtest/gtest.h>

#include "play/board.h"
#include "play/pieces.h"
#include "play/tap_to_move.h"
#include "play/undo.h"
#include "support/game_run.h"

namespace {

constexpr double kX = 223, kY = 56, kC = 48;

// A point inside the cell of row i, column j (from 1).
double in_x(int j) { return kX + (j - 1) * kC + 20; }
double in_y(int i) { return kY + (i - 1) * kC + 30; }

tv::player& figure(test::GameRun& run) { return *run.world().first<tv::player>(); }

// A corridor that turns: the figure at the top left, the bottom row's far end seven
// steps away; two boxes and a wall shut a target in on the right.
const char* kMaze =
    "########\r\n"
    "#@  #  #\r\n"
    "### # $#\r\n"
    "#   #X.#\r\n"
    "#     $#\r\n"
    "########\r\n"
    "Title: Level 1\r\n"
    "Author: Test\r\n"
    "Limit: 9\r\n";

TEST(TapToMove, GridIndexAndPathCharacters) {
  EXPECT_EQ(tv::get_grid_index(kX, kY), 0);
  EXPECT_EQ(tv::get_grid_index(kX + 7 * kC + 47, kY + 5 * kC + 47), 47);
  EXPECT_EQ(tv::get_grid_index(kX + kC, kY + 2 * kC), 17);
  EXPECT_EQ(tv::sv(1), '1');
  EXPECT_EQ(tv::sv(-8), '2');
  EXPECT_EQ(tv::sv(-1), '3');
  EXPECT_EQ(tv::sv(8), '4');
}

TEST(TapToMove, AddStopsAtTheGridsEndsAndQueuesACellOnce) {
  tv::Globals g;
  g.mMazeWork.fill(-1);
  g.mMazeLast = 0;
  g.mMazeQueue[0] = 0;
  g.mMazeWork[0] = 1;
  EXPECT_EQ(tv::add(g, 0, -1), 0);
  EXPECT_EQ(tv::add(g, 47, 8), 0);
  EXPECT_EQ(tv::add(g, 0, 1), 1);
  EXPECT_EQ(tv::add(g, 2, -1), 1);  // cell 1 again: already reached
  EXPECT_EQ(g.mMazeLast, 1);
  EXPECT_EQ(g.mMazeQueue[1], 1);
  EXPECT_EQ(g.mMazeBack[1], -1);
}

TEST(TapToMove, ASevenStepWalkIsSevenMovesAndOneUndo) {
  test::GameRun run(kMaze);
  run.open_puzzle(1, 5);
  auto& c = run.c();
  const std::string path = tv::solve_maze(c, in_x(6), in_y(5));
  EXPECT_EQ(path.size(), 7u);
  tv::tap_on_board(c, in_x(6), in_y(5));
  EXPECT_DOUBLE_EQ(figure(run).x, kX + 5 * kC);
  EXPECT_DOUBLE_EQ(figure(run).y, kY + 4 * kC);
  EXPECT_EQ(c.mCurrentMoves, 7);
  EXPECT_EQ(c.mUndo_N, 2);
  // Paths push nothing.
  const auto boxes = run.world().each<tv::box>();
  EXPECT_DOUBLE_EQ(boxes[0]->y, kY + 2 * kC);
  EXPECT_DOUBLE_EQ(boxes[1]->y, kY + 4 * kC);
  tv::undo_undo_move(c);
  EXPECT_DOUBLE_EQ(figure(run).x, kX + kC);
  EXPECT_DOUBLE_EQ(figure(run).y, kY + kC);
  EXPECT_EQ(c.mCurrentMoves, 0);
}

TEST(TapToMove, TapsThatDoNothing) {
  test::GameRun run(kMaze);
  run.open_puzzle(1, 5);
  auto& c = run.c();
  struct Case { const char* what; double x, y; };
  const Case cases[] = {
      {"the figure's own cell", in_x(2), in_y(2)},
      {"a wall", in_x(5), in_y(2)},
      {"a box far away", in_x(7), in_y(3)},
      {"a target the boxes cut off", in_x(7), in_y(4)},
      {"off the board", kX - 10, in_y(2)},
      {"past the eighth column", kX + 8 * kC + 5, in_y(2)},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(tv::solve_maze(c, k.x, k.y), "") << k.what;
    tv::tap_on_board(c, k.x, k.y);
    EXPECT_EQ(c.mCurrentMoves, 0) << k.what;
    EXPECT_EQ(c.mUndo_N, 1) << k.what;
  }
}

TEST(TapToMove, ANeighbourIsAnOrdinaryMoveInEveryScheme) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  // Two cells away: no path outside the pointer scheme.
  tv::tap_on_board(c, in_x(4) + 48, in_y(4));
  EXPECT_EQ(c.mCurrentMoves, 0);
  tv::tap_on_board(c, in_x(3), in_y(3));  // the cell to the right
  EXPECT_EQ(c.mCurrentMoves, 1);
  tv::tap_on_board(c, in_x(4), in_y(3));  // the box beside it: pushed
  EXPECT_EQ(c.mCurrentMoves, 2);
  EXPECT_DOUBLE_EQ(run.world().each<tv::box>()[0]->x, kX + 4 * kC);
  EXPECT_EQ(c.mUndo_N, 3);
}

TEST(TapToMove, TheWalkLeavesASolvedStateAndTheBoxesAlone) {
  test::GameRun run;
  run.open_puzzle(3, 5);  // every box already on a target
  auto& c = run.c();
  tv::tap_on_board(c, in_x(5), in_y(3));
  EXPECT_EQ(c.mCurrentMoves, 4);
  EXPECT_EQ(c.mSolved, 0);
  EXPECT_DOUBLE_EQ(run.world().first<tv::box>()->x, kX + 2 * kC);
}

TEST(TapToMove, TheWalkTakesTheFigureToThePathsEnd) {
  test::GameRun run(kMaze);
  run.open_puzzle(1, 5);
  auto& p = figure(run);
  tv::move_player_on_path(p, "1144x3");
  EXPECT_DOUBLE_EQ(p.x, kX + 2 * kC);
  EXPECT_DOUBLE_EQ(p.y, kY + 3 * kC);
  tv::move_player_on_path(p, "");
  EXPECT_DOUBLE_EQ(p.x, kX + 2 * kC);
}

}  // namespace

namespace {

// The solving push comes from the figure's step; the banner follows at the hub's next
// step, after that frame's pointer handler. A walk tapped in between must not count
// moves into the record about to be written.
TEST(TapToMove, NoWalkOnceThePuzzleIsSolved) {
  test::GameRun run(
      "#######\r\n"
      "#@$.  #\r\n"
      "#     #\r\n"
      "#######\r\n"
      "Title: Level 1\r\n"
      "Author: Test\r\n"
      "Limit: 1\r\n");
  run.open_puzzle(1, 5);
  auto& c = run.c();
  figure(run).move_right();
  ASSERT_EQ(c.mSolved, 1);
  ASSERT_EQ(tv::solve_maze(c, in_x(6), in_y(2)).size(), 5u);  // around the box, below
  tv::tap_on_board(c, in_x(6), in_y(2));
  EXPECT_EQ(c.mCurrentMoves, 1);
  EXPECT_EQ(c.mUndo_N, 2);
  EXPECT_DOUBLE_EQ(figure(run).x, kX + 2 * kC);
}

}  // namespace
