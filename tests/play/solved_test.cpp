// Solve detection, the banner and its record, and the puzzle clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/pieces.h"
#include "play/solved.h"
#include "support/game_run.h"

namespace {

std::string record_line(test::GameRun& run, int n) {
  auto lines = run.storage().read_lines("torvelo.sav");
  return lines && lines->size() >= static_cast<std::size_t>(n) ? (*lines)[static_cast<std::size_t>(n) - 1] : "";
}

TEST(Solved, CheckSolvedWantsEveryBoxOnATarget) {
  test::GameRun run;
  run.open_puzzle(3, 0);
  EXPECT_EQ(tv::check_solved(run.world()), 1);
  run.open_puzzle(2, 0);
  EXPECT_EQ(tv::check_solved(run.world()), 0);
  // One box on its target is not enough.
  auto boxes = run.world().each<tv::box>();
  boxes[0]->y += 48;
  EXPECT_EQ(tv::check_solved(run.world()), 0);
  boxes[1]->y += 48;
  EXPECT_EQ(tv::check_solved(run.world()), 1);
}

TEST(Solved, BannerText) {
  EXPECT_EQ(tv::solved_text(27, 65), "SOLVED IN 27 MOVES IN 01:05");
  EXPECT_EQ(tv::solved_text(1234, 999), "SOLVED IN 1234 MOVES IN XX:XX");
}

TEST(Solved, ASolveRaisesTheBannerWhichWritesTheRecordOnce) {
  test::GameRun run;
  run.frames(31);
  run.world().goto_screen("index");  // creates the records file
  run.frames(1);
  run.open_puzzle(1, 0);
  auto& c = run.c();
  c.mCurrentMoves = 26;
  c.mTime = 65;
  c.timer[0] = 1000;  // hold the clock for the test
  run.tap(rt::Key::Right);  // the solving push, in the player's step
  EXPECT_EQ(c.mSolved, 1);
  EXPECT_FALSE(run.world().exists<tv::solved>());
  run.frames(1);  // the controller's next step puts the banner up
  const auto* banner = run.world().first<tv::solved>();
  ASSERT_NE(banner, nullptr);
  EXPECT_DOUBLE_EQ(banner->x, 0);
  EXPECT_DOUBLE_EQ(banner->y + banner->sprite->frame_height, 400);
  EXPECT_EQ(c.mPuzzleList[1], "027|065|0");
  EXPECT_EQ(record_line(run, 1), "027|065|0");
  EXPECT_EQ(record_line(run, 2), "999|999|0");
  // The stored best the screen started with stays until the next puzzle start.
  EXPECT_EQ(c.mSave_Moves, 999);
  run.frames(5);
  EXPECT_EQ(run.world().count<tv::solved>(), 1);

  run.world().remove(*run.world().first<tv::solved>());
  run.frames(1);
  EXPECT_EQ(c.mSolved, 0);
  EXPECT_EQ(run.world().screen(), "index");
}

TEST(Solved, TheClockTicksEverySecondAndStopsAt999OrAtTheBanner) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  EXPECT_EQ(c.mTime, 0);
  run.frames(60);
  EXPECT_EQ(c.mTime, 1);
  run.frames(120);
  EXPECT_EQ(c.mTime, 3);

  c.mTime = 998;
  run.frames(60);
  EXPECT_EQ(c.mTime, 999);
  run.frames(120);  // the next tick finds 999 and does not set the timer again
  EXPECT_EQ(c.mTime, 999);
  EXPECT_EQ(c.timer[0], -1);

  run.open_puzzle(1, 0);
  EXPECT_EQ(c.mTime, 0);
  run.frames(60);
  EXPECT_EQ(c.mTime, 1);
  run.tap(rt::Key::Right);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  run.frames(200);
  EXPECT_EQ(c.mTime, 1);
  EXPECT_EQ(c.timer[0], -1);
}

}  // namespace

namespace {

// Leaving a solved puzzle by a press keeps the solved state until a board is built; a
// puzzle missing from the file builds none, and its record must stay as it was.
TEST(Solved, ASolvedStateCarriedToAMissingPuzzleWritesNoRecord) {
  test::GameRun run;
  run.frames(31);
  run.world().goto_screen("index");
  run.frames(1);
  run.open_puzzle(1, 5);
  run.tap(rt::Key::Right);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  run.click(20, 20);
  ASSERT_EQ(run.world().screen(), "index");
  ASSERT_EQ(run.c().mSolved, 1);
  EXPECT_EQ(record_line(run, 1), "001|000|1");

  run.c().mCurrentPuzzle = 99;
  run.world().goto_screen("puzzle");
  run.frames(3);
  EXPECT_EQ(run.c().mPuzzleList[99], "999|999|0");
  EXPECT_EQ(record_line(run, 99), "999|999|0");
}

}  // namespace

namespace {

// The banner's line against its image: the first column it inks, the last, and whether it
// left every pixel outside the band between the banner's bars as the image has it.
struct LineOnBanner {
  int first = -1;
  int last = -1;
  bool ornaments_untouched = true;
};

LineOnBanner line_on_banner(test::GameRun& run) {
  const auto& banner = *run.world().first<tv::solved>();
  const rt::Image& image = banner.sprite->sheet;
  const rt::Image& view = run.world().canvas().pixels();
  const int top = static_cast<int>(banner.y);
  LineOnBanner seen;
  for (int y = 0; y < banner.sprite->frame_height; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool changed = !std::equal(view.at(x, top + y), view.at(x, top + y) + 3, image.at(x, y));
      if (!changed) continue;
      if (x < 82 || x >= 558) seen.ornaments_untouched = false;
      if (seen.first < 0 || x < seen.first) seen.first = x;
      seen.last = std::max(seen.last, x);
    }
  }
  return seen;
}

TEST(Solved, TheBannerLineStaysBetweenTheBarsForEveryCountOfMoves) {
  test::GameRun run;
  run.open_puzzle(1, 0);
  run.tap(rt::Key::Right);
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  const rt::Font& font = run.game.font16;
  // Where the first glyph's ink starts inside its cell.
  const int s_ink = font.glyphs->bounds[static_cast<std::size_t>(font.glyph_index('S'))].x0;

  struct Case { int moves, seconds, first; };  // first: the column the line starts at, -1 any in the band
  const Case cases[] = {
      {1, 0, 96}, {27, 65, 96}, {999, 999, 96},  // as the line always stood
      {1000, 5, 88}, {1002, 33, 88}, {9999, 999, 88},  // one glyph more: the middle of the band
      {12345, 33, -1}, {2147483647, 999, -1},  // narrowed to the band
  };
  for (const auto& k : cases) {
    run.c().mCurrentMoves = k.moves;
    run.c().mTime = k.seconds;
    run.frames(1);
    const LineOnBanner seen = line_on_banner(run);
    EXPECT_TRUE(seen.ornaments_untouched) << k.moves;
    if (k.first >= 0) {
      EXPECT_EQ(seen.first, k.first + s_ink) << k.moves;
    }
    EXPECT_GE(seen.first, 88) << k.moves;
    EXPECT_LT(seen.last, 552) << k.moves;
    // The line still runs the band's length: nothing of it was dropped.
    if (k.moves >= 1000) {
      EXPECT_GT(seen.last, 540) << k.moves;
    }
  }
}

}  // namespace
