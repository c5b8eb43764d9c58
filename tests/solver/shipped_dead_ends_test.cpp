// The dead-end verdict and the lost boxes on the shipped puzzles, against searches that
// prune nothing: every position a few pushes from each start, dead ends included.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include "maker/board.h"
#include "maker/generator.h"
#include "maker/rooms.h"
#include "app/puzzles/puzzle_reader.h"
#include "solver/analysis.h"

namespace solver {
namespace {

constexpr int kShipped = 170;
constexpr int kBlocks = 10;

const std::vector<Board>& shipped() {
  static const std::vector<Board> all = [] {
    std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
    std::vector<Board> out;
    for (const auto& text : puzzles::read_all_puzzles(in, kShipped)) out.push_back(board_from_rows(text.rows));
    return out;
  }();
  return all;
}

Mask walk_area(const Board& b, Mask boxes, int from) {
  Mask area = bit(from);
  std::vector<int> todo{from};
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    for (int d = 0; d < 4; ++d) {
      const int n = neighbour(c, d);
      if (!b.walkable(n) || (boxes & bit(n)) || (area & bit(n))) continue;
      area |= bit(n);
      todo.push_back(n);
    }
  }
  return area;
}

// Every unsolved position within `pushes` pushes of the start, any push allowed, with
// the player where its last push left it.
std::vector<std::pair<Mask, int>> near_start(const Board& b, int pushes) {
  std::vector<std::pair<Mask, int>> all{{b.boxes, b.player}}, layer = all;
  std::set<std::pair<Mask, int>> seen(all.begin(), all.end());
  for (int depth = 0; depth < pushes; ++depth) {
    std::vector<std::pair<Mask, int>> next;
    for (auto [boxes, player] : layer) {
      const Mask area = walk_area(b, boxes, player);
      for (int c = 0; c < kCells; ++c) {
        if (!(boxes & bit(c))) continue;
        for (int d = 0; d < 4; ++d) {
          const int stand = neighbour(c, (d + 2) % 4), beyond = neighbour(c, d);
          if (stand < 0 || !(area & bit(stand)) || !b.walkable(beyond) || (boxes & bit(beyond))) continue;
          const Mask moved = (boxes & ~bit(c)) | bit(beyond);
          if (moved != b.targets && seen.insert({moved, c}).second) next.push_back({moved, c});
        }
      }
    }
    all.insert(all.end(), next.begin(), next.end());
    layer = std::move(next);
  }
  return all;
}

// Whether that one box can ever stand on a target: every move from the position, nothing
// pruned.
bool box_can_reach_a_target(const Board& b, Mask boxes, int player, int box) {
  if (b.targets & bit(box)) return true;
  auto pack3 = [](Mask bx, int tracked, int p) {
    return bx | (State(tracked) << 48) | (State(p) << 54);
  };
  StateSet seen;
  seen.clear();
  std::vector<State> queue{pack3(boxes, box, player)};
  seen.insert(queue[0]);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const Mask bx = queue[head] & ((Mask{1} << 48) - 1);
    const int tracked = static_cast<int>((queue[head] >> 48) & 63);
    const int p = static_cast<int>(queue[head] >> 54);
    for (int d = 0; d < 4; ++d) {
      const int n = neighbour(p, d);
      if (!b.walkable(n)) continue;
      Mask moved = bx;
      int now = tracked;
      if (bx & bit(n)) {
        const int beyond = neighbour(n, d);
        if (!b.walkable(beyond) || (bx & bit(beyond))) continue;
        moved = (bx & ~bit(n)) | bit(beyond);
        if (n == tracked) now = beyond;
        if (b.targets & bit(now)) return true;
      }
      const State s = pack3(moved, now, n);
      if (seen.insert(s)) queue.push_back(s);
    }
  }
  return false;
}

class ShippedDeadEnds : public ::testing::TestWithParam<int> {};

// Solvable exactly when a backward search from the solved positions, pulling boxes
// and stepping back with nothing pruned, reaches the position.
TEST_P(ShippedDeadEnds, VerdictAndLostBoxesAgreeWithSearchesThatPruneNothing) {
  std::size_t positions = 0, dead = 0, decided_by_search = 0, lost_checked = 0;
  Analysis a;
  for (int n = GetParam(); n <= kShipped; n += kBlocks) {
    SCOPED_TRACE(n);
    const Board& start = shipped()[static_cast<std::size_t>(n - 1)];
    std::unordered_set<State> solvable;
    for (const auto& layer : maker::backward_layers(start)) solvable.insert(layer.begin(), layer.end());
    const auto near = near_start(start, 3);
    const std::size_t one_push = near_start(start, 1).size();
    for (std::size_t i = 0; i < near.size(); ++i) {
      auto [boxes, player] = near[i];
      Board b = start;
      b.boxes = boxes;
      b.player = player;
      a.start(b);
      const bool at_once = a.verdict() == Verdict::Dead;
      while (!a.done()) a.run(4096);
      ++positions;
      ASSERT_EQ(a.verdict() == Verdict::Solvable, solvable.count(pack(boxes, player)) == 1)
          << "position " << i << " of puzzle " << n;
      if (a.verdict() != Verdict::Dead) {
        EXPECT_EQ(a.lost_boxes(), 0u);
        continue;
      }
      ++dead;
      if (!at_once) ++decided_by_search;
      // The unpruned search is slow: the dead ends one push from the start.
      if (i >= one_push) continue;
      ++lost_checked;
      Mask lost = 0;
      for (int c = 0; c < kCells; ++c) {
        if ((boxes & bit(c)) && !box_can_reach_a_target(b, boxes, player, c)) lost |= bit(c);
      }
      EXPECT_EQ(a.lost_boxes(), lost) << "position " << i << " of puzzle " << n;
    }
  }
  // The sample holds what it is meant to: dead ends of both kinds and lost boxes to check.
  EXPECT_GT(dead, 0u);
  EXPECT_GT(decided_by_search, 0u);
  EXPECT_GT(lost_checked, 0u);
  EXPECT_GT(positions, dead);
}

INSTANTIATE_TEST_SUITE_P(EveryTenthPuzzleFrom, ShippedDeadEnds, ::testing::Range(1, kBlocks + 1));

}  // namespace
}  // namespace solver
