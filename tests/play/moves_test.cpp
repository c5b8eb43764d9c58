// Walking, pushing, the keys and the cross, and how a box on a target is drawn.
#include <gtest/gtest.h>

#include "play/moves.h"
#include "play/pieces.h"
#include "support/game_run.h"

namespace {

constexpr double kX = 223, kY = 56, kC = 48;

void press_keys(test::GameRun& run, std::initializer_list<rt::Key> keys) {
  for (rt::Key k : keys) run.input().key_pressed[static_cast<int>(k)] = true;
  run.frames(1);
}

tv::player& figure(test::GameRun& run) { return *run.world().first<tv::player>(); }

// Every way out of the start blocked: walls left and up, two boxes in a row to the right,
// a box against a wall below.
const char* kBlocked =
    "######\r\n"
    "#@$$.#\r\n"
    "#$  .#\r\n"
    "######\r\n"
    "Title: Level 1\r\n"
    "Author: Test\r\n"
    "Limit: 9\r\n";

TEST(Moves, RefusedMovesChangeNothing) {
  test::GameRun run(kBlocked);
  run.open_puzzle(1, 0);
  auto& p = figure(run);
  p.move_left();
  p.move_up();
  p.move_right();  // a box with a second box beyond it
  p.move_down();   // a box with a wall beyond it
  EXPECT_DOUBLE_EQ(p.x, kX + kC);
  EXPECT_DOUBLE_EQ(p.y, kY + kC);
  const auto boxes = run.world().each<tv::box>();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_DOUBLE_EQ(boxes[0]->x, kX + 2 * kC);
  EXPECT_DOUBLE_EQ(boxes[1]->x, kX + 3 * kC);
  EXPECT_DOUBLE_EQ(boxes[2]->y, kY + 2 * kC);
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  EXPECT_EQ(run.c().mUndo_N, 1);
}

TEST(Moves, BoardQueries) {
  test::GameRun run(kBlocked);
  run.open_puzzle(1, 0);
  const auto& w = run.world();
  EXPECT_EQ(tv::is_place_free(w, kX, kY, 1), 0);               // wall
  EXPECT_EQ(tv::is_place_free(w, kX + 2 * kC, kY + kC, 1), 0);  // box
  EXPECT_EQ(tv::is_place_free(w, kX + 2 * kC, kY + 2 * kC, 1), 1);
  // Offset 0 takes the point itself: the corner pixel of a box's cell is the box's.
  EXPECT_EQ(tv::is_place_free(w, kX + 2 * kC, kY + kC, 0), 0);
  EXPECT_EQ(tv::is_place_free(w, kX + 2 * kC - 1, kY + kC, 0), 1);  // a pixel left: the figure's cell
  // A box that can go down (free below) but not right (a box beyond).
  EXPECT_EQ(tv::get_ID_movable_box(w, kX + 2 * kC, kY + kC, 270), w.at<tv::box>(kX + 2 * kC + 1, kY + kC + 1));
  EXPECT_EQ(tv::get_ID_movable_box(w, kX + 2 * kC, kY + kC, 0), nullptr);
  EXPECT_EQ(tv::get_ID_movable_box(w, kX + 2 * kC, kY + 2 * kC, 0), nullptr);  // no box there
}

TEST(Moves, AStepAndAPushEachCountOneMoveAndOneEntry) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& p = figure(run);
  p.move_right();  // a step
  EXPECT_DOUBLE_EQ(p.x, kX + 2 * kC);
  p.move_right();  // pushes the first box one cell
  EXPECT_DOUBLE_EQ(p.x, kX + 3 * kC);
  const auto boxes = run.world().each<tv::box>();
  EXPECT_DOUBLE_EQ(boxes[0]->x, kX + 4 * kC);
  p.move_right();  // two boxes in a row are never pushed together
  EXPECT_DOUBLE_EQ(p.x, kX + 3 * kC);
  EXPECT_DOUBLE_EQ(boxes[0]->x, kX + 4 * kC);
  EXPECT_DOUBLE_EQ(boxes[1]->x, kX + 5 * kC);
  EXPECT_EQ(run.c().mCurrentMoves, 2);
  EXPECT_EQ(run.c().mUndo_N, 3);
  EXPECT_EQ(run.c().mSolved, 0);
}

TEST(Moves, TwoKeysInOneFrameMakeTwoMovesInTheirOrder) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  press_keys(run, {rt::Key::Down, rt::Key::Right});  // right is tested before down
  auto& c = run.c();
  EXPECT_EQ(c.mCurrentMoves, 2);
  ASSERT_EQ(c.mUndo_N, 3);
  EXPECT_EQ(c.mUndo_item[2].substr(c.mUndo_item[2].size() - 6), "319152");
  EXPECT_EQ(c.mUndo_item[3].substr(c.mUndo_item[3].size() - 6), "319200");
}

TEST(Moves, ArrowKeysAnswerOnlyInTheKeyboardAndPointerSchemesTheCrossInAll) {
  test::GameRun run;
  run.open_puzzle(2, 1);  // a numbered pad
  press_keys(run, {rt::Key::Right});
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  run.g().mGamepad[0] = 1;
  run.input().pads[0].connected = true;
  run.input().pads[0].pressed[11] = true;  // cross right
  run.frames(1);
  EXPECT_EQ(run.c().mCurrentMoves, 1);
  EXPECT_DOUBLE_EQ(figure(run).x, kX + 2 * kC);

  run.g().mController = 5;
  press_keys(run, {rt::Key::Down});
  EXPECT_EQ(run.c().mCurrentMoves, 2);
}

TEST(Moves, TheSolvingPushSetsSolvedAndThenEveryMoveIsRefused) {
  test::GameRun run;
  run.open_puzzle(1, 0);
  auto& p = figure(run);
  p.move_right();
  EXPECT_EQ(run.c().mSolved, 1);
  EXPECT_EQ(run.c().mCurrentMoves, 1);
  p.move_left();
  EXPECT_DOUBLE_EQ(p.x, kX + 2 * kC);
  EXPECT_EQ(run.c().mCurrentMoves, 1);
}

TEST(Moves, ABoxOnATargetIsDrawnHalfTransparent) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& p = figure(run);
  auto* b = run.world().each<tv::box>()[0];
  EXPECT_DOUBLE_EQ(b->draw_alpha(), 1.0);
  // Round to stand above the first box and push it down onto its target.
  p.move_down();
  p.move_right();
  p.move_right();
  p.move_right();
  p.move_up();
  p.move_up();
  p.move_left();
  p.move_down();
  EXPECT_DOUBLE_EQ(b->y, kY + 3 * kC);
  EXPECT_DOUBLE_EQ(b->draw_alpha(), 0.5);
  p.move_down();  // the wall below: refused, the box stays on its target
  EXPECT_DOUBLE_EQ(b->y, kY + 3 * kC);
  p.move_left();
  p.move_down();
  p.move_right();  // pushed off the target again
  EXPECT_DOUBLE_EQ(b->x, kX + 4 * kC);
  EXPECT_DOUBLE_EQ(b->draw_alpha(), 1.0);
}

}  // namespace
