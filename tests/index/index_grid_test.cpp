// Entry positions, the neighbour rules of the highlight and the highlight itself.
#include <gtest/gtest.h>

#include "index/index_flow.h"
#include "index/index_grid.h"
#include "index/swiper.h"
#include "support/game_run.h"

namespace {

// The view's pixels in a rectangle, to compare what one frame and another show.
std::vector<std::uint8_t> pixels(const rt::World& w, int x0, int y0, int x1, int y1) {
  std::vector<std::uint8_t> out;
  const rt::Image& px = w.canvas().pixels();
  // The right and bottom edges are exclusive. Rows are joined top to bottom, so rectangles of
  // equal size can be compared wherever they lie.
  for (int y = y0; y < y1; ++y) out.insert(out.end(), px.at(x0, y), px.at(x1, y));
  return out;
}

TEST(IndexGrid, EntriesShowTheirRecordAsItChangesOnEveryPage) {
  test::GameRun run;
  test::enter_index(run, 0);
  test::wait_until_at_rest(run);
  auto& c = run.c();
  // Entry 3 stands at (16, 272): its line and its solved mark at x 80.
  const auto unsolved = pixels(run.world(), 16, 272, 320, 288);
  c.mPuzzleList[3] = "012|065|1";
  run.frames(1);
  const auto solved = pixels(run.world(), 16, 272, 320, 288);
  EXPECT_NE(solved, unsolved);
  // Entry 2 stands one row of 32 pixels higher, at y 240, and is still unsolved, so its mark must
  // differ.
  EXPECT_NE(pixels(run.world(), 80, 272, 96, 288), pixels(run.world(), 80, 240, 96, 256));
  // The last field stays 1, so the difference has to come from the two numbers before it.
  c.mPuzzleList[3] = "011|060|1";
  run.frames(1);
  EXPECT_NE(pixels(run.world(), 16, 272, 320, 288), solved);
  c.mPuzzleList[3] = "999|999|0";
  run.frames(1);
  EXPECT_EQ(pixels(run.world(), 16, 272, 320, 288), unsolved);

  // On page 2 entry 13 (y 512) shows at y 112 of the view, as entry 3 did at 272.
  c.mPuzzleList[13] = "012|065|1";
  test::pages(run).y = 400;
  // The view follows the swiper one frame late, so a single frame would still show page 1.
  run.frames(2);
  EXPECT_EQ(run.world().view_y, 400);
  c.mPuzzleList[3] = "012|065|1";
  const auto page2_entry = pixels(run.world(), 16 + 64, 112, 320, 128);
  test::pages(run).y = 0;
  run.frames(2);
  EXPECT_EQ(pixels(run.world(), 16 + 64, 272, 320, 288), page2_entry);  // the same record and mark
}

// Page 1 has 5 rows from y 208, later pages 10 rows, which gives 10 + 8 * 20 = 170 entries. Rows
// are 32 apart and a later page p starts at 400 * (p - 1) + 48: entry 20 is in the tenth row of
// page 2, so 448 + 9 * 32 = 736.
TEST(IndexGrid, EntriesStandInTwoColumnsOnNinePages) {
  test::GameRun run;
  const auto& c = run.c();
  struct Case { int n; double x, y; };
  const Case cases[] = {{1, 16, 208},   {5, 16, 336},    {6, 336, 208},   {10, 336, 336},
                        {11, 16, 448},  {20, 16, 736},   {21, 336, 448},  {30, 336, 736},
                        {31, 16, 848},  {50, 336, 1136}, {151, 16, 3248}, {160, 16, 3536},
                        {161, 336, 3248}, {170, 336, 3536}};
  for (const auto& k : cases) {
    EXPECT_EQ(c.mCursorX[k.n], k.x) << k.n;
    EXPECT_EQ(c.mCursorY[k.n], k.y) << k.n;
  }
  for (int n = 1; n <= 170; ++n) {
    // A page is 400 pixels high, so position and number must agree on it: 3536 / 400 is cut to 8,
    // plus 1 is page 9.
    EXPECT_EQ(static_cast<int>(c.mCursorY[n]) / 400 + 1, tv::get_page(n)) << n;
  }
}

// Directions are degrees, anticlockwise from right, and -1 means no neighbour. A step sideways is
// 5 on page 1 and 10 later. Down from a bottom row keeps the column: 10 goes to 21, the top of
// page 2's right column, not to 11.
TEST(IndexGrid, NeighbourRules) {
  struct Case { int n, dir, result; };
  const Case cases[] = {
      // right
      {1, 0, 6},    {5, 0, 10},   {6, 0, -1},   {10, 0, -1},  {11, 0, 21},  {20, 0, 30},
      {21, 0, -1},  {151, 0, 161}, {160, 0, 170}, {161, 0, -1}, {170, 0, -1},
      // left
      {6, 180, 1},  {10, 180, 5}, {1, 180, -1}, {5, 180, -1}, {21, 180, 11}, {30, 180, 20},
      {11, 180, -1}, {20, 180, -1}, {170, 180, 160}, {151, 180, -1},
      // down
      {5, 270, 11}, {10, 270, 21}, {20, 270, 31}, {30, 270, 41}, {150, 270, 161}, {140, 270, 151},
      {160, 270, -1}, {170, 270, -1}, {1, 270, 2}, {14, 270, 15}, {169, 270, 170},
      // up
      {11, 90, 5},  {21, 90, 10}, {31, 90, 20}, {41, 90, 30}, {161, 90, 150}, {151, 90, 140},
      {1, 90, -1},  {6, 90, -1},  {2, 90, 1},   {170, 90, 169}, {12, 90, 11},
      // not a direction, not a puzzle
      {5, 45, -1},  {0, 270, -1}, {171, 90, -1},
  };
  for (const auto& k : cases) EXPECT_EQ(tv::next_puzzle_nr(k.n, k.dir), k.result) << k.n << " dir " << k.dir;
}

// Page down keeps row and column: 8 is third in the right column, and so is 23. Page up onto page
// 1, which has fewer rows, goes to the top of the column instead, so 21 and 25 both give 6.
TEST(IndexGrid, PageRules) {
  struct Case { int n, dir, result; };
  const Case cases[] = {
      {3, 270, 13},  {8, 270, 23},  {1, 270, 11},  {10, 270, 25},  {15, 270, 35}, {150, 270, 170},
      {151, 270, -1}, {170, 270, -1}, {15, 90, 1},  {20, 90, 1},    {25, 90, 6},   {21, 90, 6},
      {35, 90, 15},  {170, 90, 150}, {1, 90, -1},  {10, 90, -1},   {15, 0, -1},
  };
  for (const auto& k : cases) EXPECT_EQ(tv::next_puzzlepage_nr(k.n, k.dir), k.result) << k.n << " dir " << k.dir;
  const std::pair<int, int> pages[] = {{0, -1}, {1, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 3},
                                       {150, 8}, {151, 9}, {170, 9}, {171, -1}};
  for (const auto& [n, page] : pages) EXPECT_EQ(tv::get_page(n), page) << n;
}

TEST(IndexGrid, TheHighlightFollowsTheCurrentPuzzleAndMayBringItsPageIntoView) {
  test::GameRun run;
  run.world().goto_screen("index");
  run.frames(1);
  auto& c = run.c();
  auto* s = run.world().first<tv::swiper>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(run.world().count<tv::cursor>(), 170);
  EXPECT_EQ(run.world().first<tv::cursor>()->mID, 1);

  c.mCurrentPuzzle = 37;  // y 1040
  s->y = 0;
  tv::set_flatcursor(c, 0);
  EXPECT_EQ(s->y, 0);
  // With 1 the swiper jumps to the top of the highlight's page: 1040 lies in the third 400, so y
  // becomes 800.
  tv::set_flatcursor(c, 1);
  EXPECT_EQ(s->y, 800);
  EXPECT_EQ(run.world().count<tv::flatcursor>(), 1);
  EXPECT_EQ(tv::get_puzzle_number_from_flatcursor(c), 37);

  c.mCurrentPuzzle = 12;  // y 480, on the page shown from 400
  s->y = 400;
  tv::set_flatcursor(c, 1);
  EXPECT_EQ(s->y, 400);
  EXPECT_EQ(run.world().count<tv::flatcursor>(), 1);
  EXPECT_EQ(tv::get_puzzle_number_from_flatcursor(c), 12);

  // 171 is past the last puzzle, so the old highlight goes and no new one is made; without one the
  // lookup gives -1.
  c.mCurrentPuzzle = 171;
  tv::set_flatcursor(c, 1);
  EXPECT_FALSE(run.world().exists<tv::flatcursor>());
  EXPECT_EQ(tv::get_puzzle_number_from_flatcursor(c), -1);

  // create_index builds the targets anew rather than adding a second set.
  tv::create_index(c);
  EXPECT_EQ(run.world().count<tv::cursor>(), 170);
}

}  // namespace
