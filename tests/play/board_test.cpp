// Laying out a puzzle's board from the file.
#include <gtest/gtest.h>

#include "play/board.h"
#include "play/pieces.h"
#include "support/game_run.h"

namespace {

TEST(Board, BuildsOneInstancePerCellInFileOrder) {
  test::GameRun run;
  auto& c = run.c();
  tv::set_puzzle(c, 2);
  EXPECT_EQ(c.mLimit, 6);
  EXPECT_EQ(c.mPuzzleCount, 5);
  EXPECT_EQ(c.mPuzzle[1], "%%XXXXXX");
  auto& w = run.world();
  EXPECT_EQ(w.count<tv::border>(), 22);
  EXPECT_EQ(w.count<tv::box>(), 2);
  EXPECT_EQ(w.count<tv::dot>(), 2);
  EXPECT_EQ(w.count<tv::player>(), 1);
  EXPECT_EQ(w.count<tv::background>(), 14);
  const auto* p = w.first<tv::player>();
  EXPECT_DOUBLE_EQ(p->x, 223 + 48);
  EXPECT_DOUBLE_EQ(p->y, 56 + 2 * 48);
  const auto boxes = w.each<tv::box>();
  EXPECT_DOUBLE_EQ(boxes[0]->x, 223 + 3 * 48);
  EXPECT_DOUBLE_EQ(boxes[1]->x, 223 + 5 * 48);
  // Nothing stands on the cells outside the puzzle.
  EXPECT_EQ(w.at<tv::border>(223 + 10, 56 + 10), nullptr);
  // The path grid knows the walls of the first six rows and eight columns.
  EXPECT_EQ(run.g().mMaze[2], -2);
  EXPECT_EQ(run.g().mMaze[0], -1);
  EXPECT_EQ(run.g().mMaze[2 * 8 + 1], -1);
}

TEST(Board, TargetsUnderABoxOrThePlayerGetTheirOwnDot) {
  test::GameRun run;
  tv::set_puzzle(run.c(), 3);
  auto& w = run.world();
  EXPECT_EQ(w.count<tv::dot>(), 2);
  EXPECT_EQ(w.count<tv::background>(), 6);
  EXPECT_NE(w.at<tv::dot>(223 + 48 + 1, 56 + 48 + 1), nullptr);
  EXPECT_NE(w.at<tv::player>(223 + 48 + 1, 56 + 48 + 1), nullptr);
  EXPECT_NE(w.at<tv::box>(223 + 96 + 1, 56 + 48 + 1), nullptr);
}

TEST(Board, AMissingPuzzleLeavesTheBoardAsItWas) {
  test::GameRun run;
  auto& c = run.c();
  tv::set_puzzle(c, 1);
  const int instances = static_cast<int>(run.world().all().size());
  c.mCurrentMoves = 5;
  tv::set_puzzle(c, 99);
  EXPECT_EQ(c.mLimit, -1);
  EXPECT_EQ(c.mPuzzleCount, -1);
  EXPECT_EQ(c.mCurrentMoves, 0);
  EXPECT_EQ(static_cast<int>(run.world().all().size()), instances);
}

TEST(Board, AFileWithLfEndingsBuildsTheSameBoard) {
  std::string lf = test::kFixturePuzzles;
  for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  test::GameRun run(lf);
  tv::set_puzzle(run.c(), 2);
  EXPECT_EQ(run.c().mPuzzle[3], "X@ $ $ X");
  EXPECT_EQ(run.world().count<tv::box>(), 2);
}

}  // namespace

namespace {

// A figure that walks onto floor laid out after it must still be drawn over that floor.
TEST(Board, TheFigureAndBoxesAreDrawnOverTheFloorWhereverTheyGo) {
  test::GameRun run;
  run.c().mCurrentPuzzle = 2;
  run.world().goto_screen(tv::kScreenPuzzle);
  run.frames(1);
  auto& w = run.world();
  auto* p = w.first<tv::player>();
  ASSERT_NE(p, nullptr);
  for (auto* b : w.each<tv::box>()) EXPECT_GT(w.first<tv::background>()->depth, b->depth);
  for (auto* b : w.each<tv::box>()) EXPECT_GT(b->depth, p->depth);
  // Move the figure onto the last floor cell laid out, then look at its pixels.
  p->x = 223 + 6 * 48;
  p->y = 56 + 3 * 48;
  run.frames(1);
  const auto& frame = w.canvas().pixels();
  const auto& sprite = w.sprite("player").sheet;
  int same = 0, opaque = 0;
  for (int yy = 0; yy < 48; ++yy) {
    for (int xx = 0; xx < 48; ++xx) {
      const auto* s = sprite.at(xx, yy);
      if (s[3] != 255) continue;
      ++opaque;
      const auto* d = frame.at(static_cast<int>(p->x) + xx, static_cast<int>(p->y) + yy);
      same += d[0] == s[0] && d[1] == s[1] && d[2] == s[2];
    }
  }
  ASSERT_GT(opaque, 100);
  EXPECT_EQ(same, opaque);
}

}  // namespace

namespace {

TEST(Board, ASolveCarriedToAMissingPuzzleIsDropped) {
  test::GameRun run;
  run.c().mSolved = 1;
  tv::set_puzzle(run.c(), 99);
  EXPECT_EQ(run.c().mSolved, 0);
}

}  // namespace
