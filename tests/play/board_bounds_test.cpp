// Puzzle files the shipped one never is: rows far wider and higher than the board, and
// more than one player figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/board.h"
#include "play/pieces.h"
#include "support/game_run.h"

namespace {

TEST(BoardBounds, OnlyTheBoardsCellsAreLaidOutAndOneFigure) {
  // A row of 4000 figures, a wide row of boxes, and a seventh row (after the title).
  std::string file = "X@" + std::string(4000, '@') + "\r\n";
  file += "X+$" + std::string(100000, '$') + "\r\n";
  for (int i = 0; i < 4; ++i) file += "X      X\r\n";
  file += "Title: Level 1\r\n";
  file += "X@$$\r\n";  // off the board
  file += "Limit: 5\r\n";
  std::vector<std::string> debug;
  rt::Platform platform;
  platform.debug_sink = [&debug](std::string_view l) { debug.emplace_back(l); };
  test::GameRun run(file, platform);
  run.g().mDebug = 1;
  auto& c = run.c();
  tv::set_puzzle(c, 1);
  ASSERT_EQ(c.mLimit, 5);
  ASSERT_EQ(c.mPuzzleCount, 7);
  auto& w = run.world();
  EXPECT_EQ(w.count<tv::player>(), 1);
  EXPECT_DOUBLE_EQ(w.first<tv::player>()->x, 223 + 48);
  EXPECT_DOUBLE_EQ(w.first<tv::player>()->y, 56);
  EXPECT_EQ(w.count<tv::box>(), 6);  // columns 3 to 8 of row 2
  EXPECT_EQ(w.count<tv::dot>(), 1);  // the second figure's target stays a target
  for (const rt::Instance* i : w.all()) {
    const std::string kind = i->kind();
    if (kind != "border" && kind != "background" && kind != "dot" && kind != "box" && kind != "player") continue;
    EXPECT_TRUE(i->x >= 223 && i->x <= 223 + 7 * 48 && i->y >= 56 && i->y <= 56 + 5 * 48)
        << i->kind() << " at " << i->x << "," << i->y;
  }
  EXPECT_NE(std::find(debug.begin(), debug.end(), "DEBUG : puzzle 1: cells off the 8 x 6 board not laid out"),
            debug.end());
  EXPECT_NE(std::find(debug.begin(), debug.end(), "DEBUG : puzzle 1: more than one player figure, the first kept"),
            debug.end());
}

TEST(BoardBounds, TheShippedPuzzlesAreLaidOutWhole) {
  // Every cell of every shipped puzzle lies on the board: nothing is left out there.
  std::vector<std::string> debug;
  rt::Platform platform;
  platform.debug_sink = [&debug](std::string_view l) { debug.emplace_back(l); };
  test::GameRun run(test::kFixturePuzzles, platform);
  run.g().mDebug = 1;
  run.c().game.assets_folder = TORVELO_SOURCE_DIR "/assets";
  for (int n = 1; n <= 170; ++n) {
    tv::set_puzzle(run.c(), n);
    ASSERT_NE(run.c().mLimit, -1) << n;
    ASSERT_EQ(run.world().count<tv::player>(), 1) << n;
  }
  EXPECT_TRUE(debug.empty()) << debug.front();
}

}  // namespace
