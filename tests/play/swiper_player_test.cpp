// Drag to step: which way a drag moves the figure, how far it must go, and that only a
// drag that starts on the figure moves it, once per press.
#include <gtest/gtest.h>

#include "play/swiper_player.h"
#include "play/pieces.h"
#include "support/game_run.h"

namespace {

using test::GameRun;

// An open room with the figure in the middle, free on every side.
const char* kRoom =
    "#######\r\n"
    "#     #\r\n"
    "#  @  #\r\n"
    "#     #\r\n"
    "#$.   #\r\n"
    "#######\r\n"
    "Title: Level 1\r\n"
    "Author: Test\r\n"
    "Limit: 3\r\n";

constexpr double kFigureX = 223 + 3 * 48;
constexpr double kFigureY = 56 + 2 * 48;

// Presses at (x, y), moves the held pointer by (dx, dy) in `steps` frames, then lets go.
void drag(GameRun& run, double x, double y, double dx, double dy, int steps = 4) {
  rt::Input& in = run.input();
  in.pointer_x = x;
  in.pointer_y = y;
  in.pointer_pressed = in.pointer_held = true;
  run.frames(1);
  for (int i = 1; i <= steps; ++i) {
    in.pointer_x = x + dx * i / steps;
    in.pointer_y = y + dy * i / steps;
    run.frames(1);
  }
  in.pointer_held = false;
  in.pointer_released = true;
  run.frames(1);
}

TEST(SwiperPlayer, ADragFromTheFigureStepsOnceTheWayItWent) {
  struct Case { double dx, dy; int steps; double to_x, to_y; };
  const Case cases[] = {
      {17, 0, 1, 48, 0}, {16, 0, 1, 0, 0}, {-17, 0, 1, -48, 0}, {-16, 0, 1, 0, 0},
      {0, -17, 1, 0, -48}, {0, 17, 1, 0, 48}, {0, 16, 1, 0, 0},
      // Across and down in one frame: the horizontal tests come first.
      {20, 30, 1, 48, 0}, {-20, -30, 1, -48, 0},
      // However far it runs, one press makes one step.
      {200, 0, 10, 48, 0}, {0, 150, 10, 0, 48},
  };
  // Drags work under every scheme; under mouse/touch the press on the figure is also a
  // tap on its own cell, which must add nothing.
  for (int scheme : {0, 5}) {
    for (const Case& k : cases) {
      SCOPED_TRACE("scheme " + std::to_string(scheme) + " drag " + std::to_string(k.dx) + "," +
                   std::to_string(k.dy));
      GameRun run(kRoom);
      run.open_puzzle(1, scheme);
      ASSERT_EQ(run.world().count<tv::swiper_player>(), 1);
      drag(run, kFigureX + 24, kFigureY + 24, k.dx, k.dy, k.steps);
      const tv::player& p = *run.world().first<tv::player>();
      EXPECT_EQ(p.x - kFigureX, k.to_x);
      EXPECT_EQ(p.y - kFigureY, k.to_y);
      EXPECT_EQ(run.c().mCurrentMoves, k.to_x != 0 || k.to_y != 0 ? 1 : 0);
    }
  }
}

TEST(SwiperPlayer, ADragBesideTheFigureNeverMovesIt) {
  GameRun run(kRoom);
  run.open_puzzle(1, 0);
  // From two cells left of the figure, right across it and far beyond; then from the wall
  // above it downwards across it. (A press on the next cell would be a tap move.)
  drag(run, kFigureX - 96 + 24, kFigureY + 24, 250, 0, 10);
  drag(run, kFigureX + 24, kFigureY - 96 + 24, 0, 200, 10);
  const tv::player& p = *run.world().first<tv::player>();
  EXPECT_EQ(p.x, kFigureX);
  EXPECT_EQ(p.y, kFigureY);
  EXPECT_EQ(run.c().mCurrentMoves, 0);
}

TEST(SwiperPlayer, EachNewPressStepsAgainAndARestartKeepsOneDetector) {
  GameRun run(kRoom);
  run.open_puzzle(1, 0);
  drag(run, kFigureX + 24, kFigureY + 24, 30, 0);
  drag(run, kFigureX + 48 + 24, kFigureY + 24, 30, 0);
  EXPECT_EQ(run.world().first<tv::player>()->x, kFigureX + 96);
  EXPECT_EQ(run.c().mCurrentMoves, 2);
  run.tap(rt::Key::F2);
  EXPECT_EQ(run.world().count<tv::swiper_player>(), 1);
  drag(run, kFigureX + 24, kFigureY + 24, 0, 30);
  EXPECT_EQ(run.world().first<tv::player>()->y, kFigureY + 48);
}

}  // namespace
