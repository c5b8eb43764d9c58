// The page swiper: start delay, highlight and page moves, drags, page buttons, travel.
#include <gtest/gtest.h>

#include "index/index_flow.h"
#include "index/index_grid.h"
#include "input/page_buttons.h"

namespace {

using test::GameRun;
using test::pages;

void hold_at(GameRun& run, double x, double y) {
  run.input().pointer_x = x;
  run.input().pointer_y = y;
  if (!run.input().pointer_held) run.input().pointer_pressed = true;
  run.input().pointer_held = true;
  run.frames(1);
}

void let_go(GameRun& run) {
  run.input().pointer_held = false;
  run.input().pointer_released = true;
  run.frames(1);
}

TEST(Swiper, ChoicesAreTakenAfterTwentyOneFramesOrThirtyUnderTouch) {
  for (int scheme : {0, 5}) {
    GameRun run;
    run.frames(31);
    if (scheme == 0) run.tap(rt::Key::Return);
    else run.click(100, 100);
    ASSERT_EQ(run.world().screen(), "index");
    const int after_start = scheme == 0 ? 0 : 1;  // the click's release frame ran already
    EXPECT_EQ(test::wait_until_at_rest(run) + after_start, scheme == 0 ? 21 : 30) << scheme;
  }
}

TEST(Swiper, HighlightMovesCrossPagesOnlyAtAPageEdge) {
  GameRun run;
  test::enter_index(run, 0);
  auto& c = run.c();
  ASSERT_EQ(c.mCurrentPuzzle, 1);
  for (int i = 0; i < 4; ++i) run.tap(rt::Key::Down);
  EXPECT_EQ(c.mCurrentPuzzle, 5);
  EXPECT_EQ(pages(run).y, 0);
  run.tap(rt::Key::Down);
  EXPECT_EQ(c.mCurrentPuzzle, 11);
  run.frames(10);
  EXPECT_EQ(pages(run).y, 400);
  c.mCurrentPuzzle = 14;
  tv::set_flatcursor(c, 0);
  run.frames(30);
  run.tap(rt::Key::Down);
  EXPECT_EQ(c.mCurrentPuzzle, 15);
  run.frames(10);
  EXPECT_EQ(pages(run).y, 400);
  EXPECT_EQ(tv::get_puzzle_number_from_flatcursor(c), 15);
  // Right from a right column stays.
  c.mCurrentPuzzle = 25;
  tv::set_flatcursor(c, 0);
  run.tap(rt::Key::Right);
  EXPECT_EQ(c.mCurrentPuzzle, 25);
}

TEST(Swiper, AHighlightMoveOverAPageEdgeTakesTheViewEvenWithAPageKeyInTheSameFrame) {
  struct Case { int from; rt::Key arrow, page; int to; double view; };
  const Case cases[] = {{5, rt::Key::Down, rt::Key::PageUp, 11, 400},
                        {20, rt::Key::Down, rt::Key::PageUp, 31, 800},
                        {31, rt::Key::Up, rt::Key::PageDown, 20, 400}};
  for (const auto& k : cases) {
    GameRun run;
    run.c().mCurrentPuzzle = k.from;
    test::enter_index(run, 0);  // the index opens on the highlight's page
    for (rt::Key key : {k.arrow, k.page}) {
      run.input().key_held[static_cast<int>(key)] = run.input().key_pressed[static_cast<int>(key)] = true;
    }
    run.frames(1);
    run.input().key_held.fill(false);
    run.frames(10);
    EXPECT_EQ(run.c().mCurrentPuzzle, k.to) << k.from;
    EXPECT_EQ(pages(run).y, k.view) << k.from;
  }
}

TEST(Swiper, PageKeysMoveTheHighlightAndTheView) {
  GameRun run;
  test::enter_index(run, 0);
  auto& c = run.c();
  c.mCurrentPuzzle = 8;
  tv::set_flatcursor(c, 0);
  run.tap(rt::Key::PageDown);
  run.frames(9);
  EXPECT_EQ(c.mCurrentPuzzle, 23);
  EXPECT_EQ(pages(run).y, 400);
  c.mCurrentPuzzle = 17;
  tv::set_flatcursor(c, 0);
  run.tap(rt::Key::PageUp);
  run.frames(9);
  EXPECT_EQ(c.mCurrentPuzzle, 1);
  EXPECT_EQ(pages(run).y, 0);
  // Page up on page 1 does nothing.
  run.tap(rt::Key::PageUp);
  EXPECT_EQ(pages(run).mDestY, -1);
  // The triggers page too.
  test::connect_pad(run, 1, "Xbox 360 Controller");
  test::pad_tap(run, 1, 8);
  run.frames(9);
  EXPECT_EQ(c.mCurrentPuzzle, 11);
  EXPECT_EQ(pages(run).y, 400);
}

TEST(Swiper, APageKeyDoesNothingWhenTheHighlightCannotMoveEvenOnAnotherPage) {
  GameRun run;
  test::enter_index(run, 0);
  auto& c = run.c();
  pages(run).y = 800;  // the view shows page 3 while the highlight stays on page 1
  run.frames(1);
  run.tap(rt::Key::PageUp);
  run.frames(10);
  EXPECT_EQ(c.mCurrentPuzzle, 1);
  EXPECT_EQ(pages(run).y, 800);
}

TEST(Swiper, APageIsCrossedInNineFramesAndLeavesTheViewSixteenShort) {
  GameRun run;
  test::enter_index(run, 0);
  run.tap(rt::Key::PageDown);
  EXPECT_EQ(pages(run).mState, tv::swiper::kTravelling);
  EXPECT_EQ(pages(run).y, 48);
  run.frames(7);
  EXPECT_EQ(pages(run).y, 384);
  EXPECT_EQ(run.world().view_y, 336);
  run.frames(1);  // ninth frame: arrival
  EXPECT_EQ(pages(run).y, 400);
  EXPECT_EQ(pages(run).mState, tv::swiper::kSettling);
  EXPECT_EQ(run.c().mViewY, 384);
  run.frames(1);
  EXPECT_EQ(run.world().view_y, 400);
  run.frames(24);
  EXPECT_EQ(pages(run).mState, tv::swiper::kAtRest);
}

TEST(Swiper, InputDuringTravelIsLostTheArrivalFrameIncluded) {
  GameRun run;
  test::enter_index(run, 0);
  auto& c = run.c();
  run.tap(rt::Key::PageDown);  // 1 -> 11
  run.tap(rt::Key::Down);
  run.frames(6);
  run.tap(rt::Key::Right);  // the arrival frame
  EXPECT_EQ(pages(run).mState, tv::swiper::kSettling);
  EXPECT_EQ(c.mCurrentPuzzle, 11);
  run.tap(rt::Key::Down);  // settled: taken
  EXPECT_EQ(c.mCurrentPuzzle, 12);
}

TEST(Swiper, DragsOfMoreThanSixtyFourPixelsTurnAPage) {
  GameRun run;
  run.c().mViewY = 400;
  test::enter_index(run, 5);
  ASSERT_EQ(pages(run).y, 400);
  hold_at(run, 300, 200);
  hold_at(run, 300, 264);  // 64 down: nothing
  EXPECT_EQ(pages(run).mDestY, -1);
  hold_at(run, 300, 265);  // 65 down: the page above
  EXPECT_EQ(pages(run).mDestY, 0);
  run.frames(8);
  EXPECT_EQ(pages(run).y, 0);
  // Still held: the drag starts again from where the finger is after the arrival.
  hold_at(run, 300, 265);
  hold_at(run, 300, 265 - 64);
  EXPECT_EQ(pages(run).mDestY, -1);
  hold_at(run, 300, 265 - 65);  // 65 up: the page below
  EXPECT_EQ(pages(run).mDestY, 400);
  run.frames(8);
  let_go(run);  // a release ends the settling at once
  EXPECT_EQ(pages(run).mState, tv::swiper::kAtRest);
  EXPECT_EQ(pages(run).y, 400);
  EXPECT_EQ(run.c().mCurrentPuzzle, 1);  // a drag moves the view only
}

TEST(Swiper, NoPageBeyondTheFirstOrTheLast) {
  GameRun run;
  test::enter_index(run, 5);
  // x 328 lies between the two columns, so no release here picks an entry.
  hold_at(run, 328, 100);
  hold_at(run, 328, 300);  // down on page 1
  EXPECT_EQ(pages(run).mDestY, -1);
  let_go(run);
  run.click(600, 170);  // the up button
  EXPECT_EQ(pages(run).mDestY, -1);
  pages(run).y = 3200;
  run.frames(2);
  hold_at(run, 328, 300);
  hold_at(run, 328, 100);  // up on page 9
  EXPECT_EQ(pages(run).mDestY, -1);
  let_go(run);
  run.click(600, 234);  // the down button, over the entry of puzzle 166
  EXPECT_EQ(pages(run).mDestY, -1);
  ASSERT_EQ(run.world().screen(), "index");  // a tap on a page button opens no entry
  run.tap(rt::Key::PageDown);
  EXPECT_EQ(pages(run).mDestY, -1);
}

TEST(Swiper, PageButtonsTurnPagesStayOnScreenAndHideWhileTravelling) {
  GameRun run;
  test::enter_index(run, 5);
  auto* d = run.world().first<tv::down>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->dY, 224);
  run.input().pointer_x = 600;
  run.input().pointer_y = 234;
  run.input().pointer_pressed = run.input().pointer_held = true;
  run.frames(1);
  EXPECT_EQ(pages(run).mState, tv::swiper::kTravelling);
  EXPECT_EQ(run.world().count<tv::down>(), 0);  // set aside
  EXPECT_EQ(run.world().count<tv::up>(), 0);
  let_go(run);
  run.frames(8);
  ASSERT_EQ(run.world().count<tv::down>(), 1);
  EXPECT_EQ(pages(run).y, 400);
  run.frames(1);
  EXPECT_EQ(run.world().first<tv::up>()->y, 400 + 160);
  EXPECT_EQ(run.world().first<tv::down>()->y, 400 + 224);
  run.frames(30);
  run.click(600, 170);  // up
  run.frames(9);
  EXPECT_EQ(pages(run).y, 0);
}

// A swipe toward a page that is not there ends on some entry; its release must not open
// it, while a tap that wandered less than the swipe width still does.
TEST(Swiper, ASwipePastTheFirstOrLastPageOpensNoEntry) {
  struct Case { double view_y, from_y, to_y; bool opens; };
  const Case cases[] = {
      {3200, 343, 215, false},  // up on page 9, lifted on puzzle 156
      {0, 215, 343, false},     // down on page 1, lifted on puzzle 5
      {0, 215, 279, true},      // 64 down: a tap that wandered, lifted on puzzle 3
  };
  for (const Case& k : cases) {
    GameRun run;
    run.c().mViewY = k.view_y;
    test::enter_index(run, 5);
    for (double y = k.from_y; k.from_y < k.to_y ? y <= k.to_y : y >= k.to_y; y += k.from_y < k.to_y ? 16 : -16)
      hold_at(run, 100, y);
    let_go(run);
    ASSERT_EQ(run.world().screen(), k.opens ? "puzzle" : "index") << k.view_y << " " << k.to_y;
    if (k.opens) continue;
    EXPECT_EQ(pages(run).y, k.view_y);
    run.click(100, 215);  // the next tap is a tap again
    EXPECT_EQ(run.world().screen(), "puzzle");
  }
}

// The settling time of one arrival runs out while the next page move travels: a tap on the
// page button then ends on the entry below the button, which must not open it.
TEST(Swiper, ATapOnAPageButtonDuringTheLastSettlingOpensNoEntry) {
  for (int delay = 0; delay < 25; ++delay) {
    GameRun run;
    test::enter_index(run, 5);
    run.click(600, 234);  // down
    while (pages(run).mState != tv::swiper::kSettling) run.frames(1);
    run.frames(delay);
    run.click(600, 234);  // a quick tap: the entry below lies under the release
    ASSERT_EQ(run.world().screen(), "index") << delay;
    EXPECT_EQ(pages(run).mDestY, 800) << delay;
    test::wait_until_at_rest(run);
    EXPECT_EQ(pages(run).y, 800) << delay;
  }
}

TEST(Swiper, AHoldCarriedOverFromTheIntroTurnsNoPageByItself) {
  GameRun run;
  run.c().mViewY = 400;
  run.frames(31);
  hold_at(run, 300, 350);  // the press that opens the index, still held
  ASSERT_EQ(run.world().screen(), "index");
  // The finger moves a long way before the swiper takes input.
  hold_at(run, 300, 250);
  hold_at(run, 300, 100);
  for (int i = 0; i < 40; ++i) hold_at(run, 300, 100);
  EXPECT_EQ(pages(run).y, 400);
  EXPECT_EQ(pages(run).mDestY, -1);
  hold_at(run, 300, 100 + 65);
  EXPECT_EQ(pages(run).mDestY, 0);
}

}  // namespace
