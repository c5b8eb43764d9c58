// The undo history over long games: the true move count, what an entry reads as, and
// what the history costs in memory.
#include <gtest/gtest.h>

#include <random>

#include "play/pieces.h"
#include "play/solved.h"
#include "play/undo.h"
#include "state/undo_history.h"
#include "support/game_run.h"

namespace {

tv::player& figure(test::GameRun& run) { return *run.world().first<tv::player>(); }

// A game of a thousand steps back and forth, one undo, then the solution: the record
// holds every move that was made.
TEST(UndoHistory, ALongGameNeverRecordsFewerMovesThanWereMade) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  auto& p = figure(run);
  for (int i = 0; i < 501; ++i) {
    p.move_right();
    p.move_left();
  }
  ASSERT_EQ(c.mCurrentMoves, 1002);
  tv::undo_undo_move(c);
  EXPECT_EQ(c.mCurrentMoves, 1001);
  // From the cell right of the start: round the first box, push it down, then the second.
  p.move_down();
  p.move_right();
  p.move_right();
  p.move_up();
  p.move_up();
  p.move_left();
  p.move_down();
  p.move_up();
  p.move_right();
  p.move_right();
  p.move_down();
  run.frames(1);
  ASSERT_TRUE(run.world().exists<tv::solved>());
  EXPECT_EQ(c.mCurrentMoves, 1012);
  const auto lines = run.storage().read_lines("torvelo.sav");
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[1].substr(0, 4), "999|");  // 999 moves or more: still no record
}

// Random walks with pushes and undos on the two-box puzzle: every entry reads exactly
// as the board it was written from, and the history stays small.
TEST(UndoHistory, EntriesReadAsTheirBoardsAndCostAFewBytesAMove) {
  test::GameRun run;
  run.open_puzzle(2, 0);
  auto& c = run.c();
  auto& p = figure(run);
  std::mt19937 random(7);
  std::vector<std::string> seen{"", c.mUndo_item[1]};
  for (int step = 0; step < 12500; ++step) {
    switch (random() % 9) {
      case 0: p.move_left(); break;
      case 1: p.move_right(); break;
      case 2: p.move_up(); break;
      case 3: p.move_down(); break;
      case 4: tv::undo_undo_move(c); break;
      default: {
        // Keep moving in a circle so the count grows: right, down, left, up.
        const int d = step % 4;
        if (d == 0) p.move_right();
        if (d == 1) p.move_down();
        if (d == 2) p.move_left();
        if (d == 3) p.move_up();
      }
    }
    seen.resize(static_cast<std::size_t>(c.mUndo_N) + 1);
    seen[static_cast<std::size_t>(c.mUndo_N)] = tv::undo_getline(c);
  }
  ASSERT_GT(c.mUndo_N, 2000);
  ASSERT_EQ(c.mUndo_item.size(), static_cast<std::size_t>(c.mUndo_N) + 1);
  for (int k = 1; k <= c.mUndo_N; ++k) ASSERT_EQ(c.mUndo_item[static_cast<std::size_t>(k)], seen[static_cast<std::size_t>(k)]) << k;
  // A walk along the whole history reads every entry as it stands, in order.
  std::size_t visited = 0;
  c.mUndo_item.visit([&](std::size_t k, const tv::UndoPosition& at) {
    ASSERT_EQ(k, ++visited);
    ASSERT_EQ(tv::undo_text(at), seen[k]) << k;
  });
  EXPECT_EQ(visited, static_cast<std::size_t>(c.mUndo_N));
  // Undo all the way back, each position as it was.
  for (int k = c.mUndo_N - 1; k >= 1; --k) {
    tv::undo_undo_move(c);
    ASSERT_EQ(tv::undo_getline(c), seen[static_cast<std::size_t>(k)]) << k;
  }
}

TEST(UndoHistory, TwelveThousandMovesTakeAtMostThirtyTwoBytesEach) {
  struct Case { int boxes; };
  for (const Case k : {Case{0}, Case{2}, Case{20}}) {
    tv::UndoHistory h;
    tv::UndoPosition p;
    p.has_player = true;
    for (int i = 0; i < k.boxes; ++i) p.boxes.emplace_back(223 + 48 * (i % 8), 56 + 48 * (i / 8));
    std::size_t worst = 0;
    for (int move = 1; move <= 12500; ++move) {
      p.moves = move;
      p.player_x = 223 + 48 * (move % 8);
      p.player_y = 56 + 48 * (move % 6);
      if (k.boxes > 0 && move % 3 == 0) {
        int& x = p.boxes[static_cast<std::size_t>(move) % p.boxes.size()].first;
        x = 223 + (x - 223 + 48) % (8 * 48);  // a push along the row, round the board
      }
      h.set(static_cast<std::size_t>(move), p);
      if (move >= 100) worst = std::max(worst, h.bytes() / static_cast<std::size_t>(move));
    }
    EXPECT_LE(worst, 32u) << k.boxes << " boxes";
    EXPECT_EQ(*h.get(12500), p);
    EXPECT_EQ(h[12500], tv::undo_text(p));
  }
}

// The revision tells a history that changed from one that did not; a copy shares it.
TEST(UndoHistory, TheRevisionChangesWithEveryEntrySetAndACopyKeepsIt) {
  tv::UndoHistory h;
  tv::UndoPosition p;
  p.has_player = true;
  h.set(1, p);
  const auto first = h.revision();
  const tv::UndoHistory copy = h;
  EXPECT_EQ(copy.revision(), first);
  p.moves = 1;
  h.set(2, p);
  EXPECT_NE(h.revision(), first);
  const auto second = h.revision();
  h.set(2, p);  // the same entry again is still a change made
  EXPECT_NE(h.revision(), second);
  h.clear();
  EXPECT_NE(h.revision(), second);
  EXPECT_NE(h.revision(), first);
}

}  // namespace
