// The undo history: its entries, taking moves back, replacing entries after an undo, and
// stepping forward again along the entries an undo or a restart left.
#include <gtest/gtest.h>

#include "play/board.h"
#include "play/pieces.h"
#include "play/tap_to_move.h"
#include "play/undo.h"
#include "support/game_run.h"

namespace {

constexpr double kX = 223, kY = 56, kC = 48;

tv::player& figure(test::GameRun& run) { return *run.world().first<tv::player>(); }

TEST(Undo, EntriesHoldMovesBoxesInListOrderAndThePlayer) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  EXPECT_EQ(c.mUndo_N, 1);
  EXPECT_EQ(c.mUndo_item[1], "000|367152|463152|271152");
  c.mCurrentMoves = 999;
  EXPECT_EQ(tv::undo_getline(c), "999|367152|463152|271152");
  c.mCurrentMoves = 1234;  // past three digits the count is written whole
  EXPECT_EQ(tv::undo_getline(c), "1234|367152|463152|271152");
}

TEST(Undo, TakesMovesBackToTheStartAndNoFurther) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  auto& p = figure(run);
  auto* first_box = run.world().each<tv::box>()[0];
  p.move_right();
  p.move_right();  // a push
  p.move_down();
  EXPECT_EQ(c.mCurrentMoves, 3);
  c.mTime = 42;
  tv::undo_undo_move(c);
  EXPECT_EQ(c.mCurrentMoves, 2);
  EXPECT_DOUBLE_EQ(p.y, kY + 2 * kC);
  tv::undo_undo_move(c);  // the push: the box comes back too
  EXPECT_EQ(c.mCurrentMoves, 1);
  EXPECT_DOUBLE_EQ(p.x, kX + 2 * kC);
  EXPECT_DOUBLE_EQ(first_box->x, kX + 3 * kC);
  tv::undo_undo_move(c);
  tv::undo_undo_move(c);  // already at the start
  tv::undo_undo_move(c);
  EXPECT_EQ(c.mUndo_N, 1);
  EXPECT_EQ(c.mCurrentMoves, 0);
  EXPECT_DOUBLE_EQ(p.x, kX + kC);
  EXPECT_EQ(tv::undo_getline(c), c.mUndo_item[1]);
  EXPECT_EQ(c.mTime, 42);  // the clock is not set back
}

TEST(Undo, ANewMoveAfterAnUndoReplacesTheEntryUndone) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  auto& p = figure(run);
  p.move_right();
  const std::string after_first = c.mUndo_item[2];
  p.move_right();
  tv::undo_undo_move(c);
  p.move_down();
  ASSERT_EQ(c.mUndo_N, 3);
  EXPECT_EQ(c.mUndo_item[3], "002|367152|463152|319200");
  tv::undo_undo_move(c);
  EXPECT_EQ(tv::undo_getline(c), after_first);
}

TEST(Undo, AnEntryAtOverAThousandMovesRestoresTheTrueCount) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  c.mCurrentMoves = 1233;
  figure(run).move_right();
  figure(run).move_down();
  tv::undo_undo_move(c);
  EXPECT_EQ(c.mCurrentMoves, 1234);
  EXPECT_EQ(c.mUndo_item[2], "1234|367152|463152|319152");
}

TEST(Undo, ATappedPathIsOneEntry) {
  test::GameRun run;
  run.open_puzzle(2, 5);
  auto& c = run.c();
  // From the start to the lower right cell: six steps.
  tv::tap_on_board(c, kX + 6 * kC + 10, kY + 3 * kC + 10);
  EXPECT_EQ(c.mCurrentMoves, 6);
  EXPECT_EQ(c.mUndo_N, 2);
  tv::undo_undo_move(c);
  EXPECT_EQ(c.mCurrentMoves, 0);
  EXPECT_DOUBLE_EQ(figure(run).x, kX + kC);
}

TEST(Undo, WithoutABoardTheOldHistoryIsLeftAlone) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  figure(run).move_right();
  // Another screen ends the board; a puzzle that is not in the file builds none.
  run.world().goto_screen("index");
  run.frames(1);
  c.mCurrentPuzzle = 99;
  run.world().goto_screen("puzzle");
  run.frames(1);
  ASSERT_EQ(run.world().count<tv::player>(), 0);
  tv::undo_undo_move(c);
  EXPECT_EQ(c.mUndo_N, 2);
  EXPECT_EQ(c.mCurrentMoves, 0);
}

// Redo walks the entries above the board's one at a time, each with its own count and
// boxes, the clock left alone; past the last it does nothing, and a new move drops them.
TEST(Undo, RedoStepsForwardAlongWhatUndoTookBack) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  auto& p = figure(run);
  auto* first_box = run.world().each<tv::box>()[0];
  p.move_right();
  p.move_right();  // a push
  p.move_down();
  const std::string last = tv::undo_getline(c);
  for (int n = 0; n < 3; ++n) tv::undo_undo_move(c);
  c.mTime = 42;
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::step);
  EXPECT_EQ(c.mCurrentMoves, 1);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::push);
  EXPECT_DOUBLE_EQ(first_box->x, kX + 4 * kC);
  EXPECT_EQ(c.mCurrentMoves, 2);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::step);
  EXPECT_EQ(tv::undo_getline(c), last);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::nothing);
  EXPECT_EQ(c.mUndo_N, 4);
  EXPECT_EQ(c.mTime, 42);
  tv::undo_undo_move(c);
  tv::undo_undo_move(c);
  p.move_down();  // a new move: the entries above it go
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::nothing);
  EXPECT_EQ(c.mUndo_item.size(), 4u);
}

// The history walked before a restart comes back for redo, the board on its first entry;
// a history of another board does not.
TEST(Undo, ARestartKeepsTheHistoryForRedo) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  figure(run).move_right();
  figure(run).move_right();
  tv::UndoHistory walked = c.mUndo_item;
  tv::set_puzzle(c, 2);
  tv::undo_keep_for_redo(c, walked);
  EXPECT_EQ(c.mUndo_N, 1);
  // The restart's own history is as it has always been until a redo asks for the old one.
  EXPECT_EQ(c.mUndo_item.size(), 2u);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::step);
  EXPECT_EQ(c.mUndo_item.size(), 4u);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::push);

  tv::set_puzzle(c, 2);
  tv::undo_keep_for_redo(c, walked);
  figure(run).move_down();  // a new move after the restart: the old attempt is gone
  tv::undo_undo_move(c);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::step);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::nothing);

  tv::set_puzzle(c, 3);  // another board: its own history only
  tv::undo_keep_for_redo(c, walked);
  EXPECT_EQ(c.mUndo_item.size(), 2u);
  EXPECT_EQ(tv::undo_redo_move(c), tv::Redone::nothing);
}

}  // namespace
