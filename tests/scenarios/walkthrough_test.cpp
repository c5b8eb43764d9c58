// Whole games as a new user plays them: with only a keyboard, with a pad, with a mouse.
#include <gtest/gtest.h>

#include "index/index_flow.h"
#include "play/board.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "shell/screen_texts.h"

namespace {

using test::GameRun;

// The match is on the whole text of an entry, so number, moves, time and the spaces between them
// must all agree; a text that only contains the wanted one does not count.
bool lists(tv::controller& c, const std::string& text) {
  for (const auto& t : tv::index_texts(c))
    if (t.text == text) return true;
  return false;
}

TEST(Walkthrough, KeyboardOnly) {
  GameRun run;
  // The intro holds back keys for its first frames: at 20 frames Return is still ignored, at 31 it
  // is taken.
  run.frames(31);
  run.tap(rt::Key::Return);
  test::wait_until_at_rest(run);
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "puzzle");
  ASSERT_EQ(run.c().mCurrentPuzzle, 1);
  run.tap(rt::Key::Right);  // the box onto its target
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "index");
  // The one push of puzzle 1 is now its record: 1 move in 0 seconds, shown as 001 and 00:00.
  EXPECT_TRUE(lists(run.c(), "001  001 00:00"));
  test::wait_until_at_rest(run);
  run.tap(rt::Key::Down);
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.c().mCurrentPuzzle, 2);
  ASSERT_EQ(run.world().screen(), "puzzle");
  run.tap(rt::Key::Right);
  run.tap(rt::Key::F1);
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  run.tap(rt::Key::F7);
  EXPECT_TRUE(run.world().platform().fullscreen);
  run.tap(rt::Key::Backspace);
  ASSERT_EQ(run.world().screen(), "index");
  test::wait_until_at_rest(run);
  run.tap(rt::Key::PageDown);
  test::wait_until_at_rest(run);
  EXPECT_EQ(run.world().view_y, 400);
  // A page holds ten entries and the highlight keeps its place on it, so puzzle 2 leads to 2 + 10
  // = 12 while the view moves down by 400.
  EXPECT_EQ(run.c().mCurrentPuzzle, 12);
  run.tap(rt::Key::Escape);
  EXPECT_EQ(run.world().screen(), "intro");
  EXPECT_EQ(run.world().restarts(), 1);
}

TEST(Walkthrough, PadOnly) {
  GameRun run;
  run.frames(31);
  test::connect_pad(run, 0, "Wireless Controller PS4");
  test::pad_tap(run, 0, 2);
  ASSERT_EQ(run.g().mController, 4);
  test::wait_until_at_rest(run);
  test::pad_tap(run, 0, 14);  // d-pad down: puzzle 2
  test::pad_tap(run, 0, 2);
  ASSERT_EQ(run.world().screen(), "puzzle");
  EXPECT_EQ(run.c().mCurrentPuzzle, 2);
  test::pad_tap(run, 0, 11);  // the figure walks right
  EXPECT_EQ(run.c().mCurrentMoves, 1);
  test::pad_tap(run, 0, 4);  // restart
  EXPECT_EQ(run.c().mCurrentMoves, 0);
  test::pad_tap(run, 0, 3);
  ASSERT_EQ(run.world().screen(), "index");
  test::wait_until_at_rest(run);
  test::pad_tap(run, 0, 3);
  EXPECT_EQ(run.world().screen(), "intro");
}

TEST(Walkthrough, MouseOnly) {
  GameRun run;
  // There is no wait of 31 frames here, because the intro's lock does not apply to the pointer.
  run.click(200, 200);
  ASSERT_EQ(run.world().screen(), "index");
  EXPECT_EQ(run.g().mController, 5);
  EXPECT_FALSE(run.world().platform().pointer_sprite.empty());
  test::wait_until_at_rest(run);
  run.click(100, 240);  // entry 2
  ASSERT_EQ(run.world().screen(), "puzzle");
  ASSERT_EQ(run.c().mCurrentPuzzle, 2);
  const tv::player* p = run.world().first<tv::player>();
  ASSERT_NE(p, nullptr);
  // These are copies of the starting place, so the clicks and checks below keep one origin while
  // the figure moves.
  const double x0 = p->x, y0 = p->y;
  run.click(x0 + 48 + 24, y0 + 24);  // the cell to the right
  EXPECT_EQ(run.world().first<tv::player>()->x, x0 + 48);
  EXPECT_EQ(run.c().mCurrentMoves, 1);
  // The figure now stands at x0 + 48, so the clicked cell is one step left and one down: 1 + 2 = 3
  // moves.
  run.click(x0 + 24, y0 + 48 + 24);  // down and left of the figure: a walk of two cells
  EXPECT_EQ(run.world().first<tv::player>()->x, x0);
  EXPECT_EQ(run.world().first<tv::player>()->y, y0 + 48);
  EXPECT_EQ(run.c().mCurrentMoves, 3);
  run.click(600, 20);
  EXPECT_TRUE(run.world().ended());
}

}  // namespace
