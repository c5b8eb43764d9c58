// How a puzzle plays: the measuring search, checked against an oracle that walks
// every shortest solution, and the push-toward-targets test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <unordered_map>

#include "maker/generator.h"
#include "maker/rooms.h"
#include "maker/measures.h"
#include "play/puzzle_file.h"
#include "support/puzzle_rows.h"

namespace maker {
namespace {

using test::board_of;

// The player is shut in behind the box: the only first push takes it away from
// its target, and it comes back round the loop.
const std::vector<std::string> kPocket = {"######", "##.###", "#@$  #", "##   #", "######"};

TEST(Measures, SmallPuzzlesGiveKnownFigures) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int moves, pushes, changes;
    std::size_t reachable;  // 0: not checked
  };
  const std::vector<Case> cases = {
      // Start, one push, a step back, the solved push.
      {"corridor", {"######", "#@$ .#", "######"}, 2, 2, 0, 4},
      {"one box each side", {"#######", "#.$@$.#", "#######"}, 3, 2, 1, 0},
      {"pocket", kPocket, 9, 3, 0, 0},
      {"already solved", {"####", "#@*#", "####"}, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Measures m = measure(board_of(c.rows));
    ASSERT_TRUE(m.solved);
    EXPECT_EQ(m.moves, c.moves);
    EXPECT_EQ(m.pushes, c.pushes);
    EXPECT_EQ(m.box_changes, c.changes);
    if (c.reachable) {
      EXPECT_EQ(m.reachable, c.reachable);
    }
  }
  const Measures lost = measure(board_of({"######", "#$  .#", "#  @ #", "######"}));
  EXPECT_FALSE(lost.solved);
  EXPECT_EQ(lost.box_changes, -1);
  const Measures cut = measure(board_of({"########", "#@     #", "# $ $  #", "#  ..  #", "########"}), 10);
  EXPECT_TRUE(cut.gave_up);
}

// Independent figures: the unpruned backward search gives every position's
// distance to the goal; walking only moves that keep to a shortest road visits
// exactly the shortest solutions, whose fewest pushes and box changes are found
// by plain recursion over (position, cell of the last pushed box).
struct Oracle {
  std::unordered_map<State, int> to_goal;
  Tables t;
  std::map<std::pair<State, int>, std::pair<int, int>> memo;  // -> fewest changes, fewest pushes

  std::pair<int, int> best(State s, int last) {
    const Mask boxes = boxes_of(s);
    if (to_goal.at(s) == 0) return {0, 0};
    if (auto it = memo.find({s, last}); it != memo.end()) return it->second;
    std::pair<int, int> result{1 << 20, 1 << 20};
    const int p = player_of(s);
    for (int d = 0; d < 4; ++d) {
      const int n = t.walk[p][d];
      if (n < 0) continue;
      Mask moved = boxes;
      int next_last = last, change = 0, push = 0;
      if (boxes & bit(n)) {
        const int beyond = t.walk[n][d];
        if (beyond < 0 || (boxes & bit(beyond))) continue;
        moved = (boxes & ~bit(n)) | bit(beyond);
        change = (last >= 0 && last != n) ? 1 : 0;
        next_last = beyond;
        push = 1;
      }
      const State next = pack(moved, n);
      auto it = to_goal.find(next);
      if (it == to_goal.end() || it->second != to_goal.at(s) - 1) continue;
      const auto [c, q] = best(next, next_last);
      result.first = std::min(result.first, c + change);
      result.second = std::min(result.second, q + push);
    }
    memo[{s, last}] = result;
    return result;
  }
};

TEST(Measures, AgreeWithEveryShortestSolution) {
  const std::vector<std::vector<std::string>> rooms = {
      {"#######", "#     #", "# # . #", "#  .  #", "#######"},
      {"######", "#.   #", "# #  #", "#  ..#", "######"},
      {"#######", "#.  # #", "#  .  #", "# #  .#", "#     #", "#######"},
  };
  for (const auto& rows : rooms) {
    const Board room = board_of(rows);
    Oracle oracle;
    oracle.t = make_tables(room);
    const auto layers = backward_layers(room);
    for (std::size_t depth = 0; depth < layers.size(); ++depth)
      for (State s : layers[depth]) oracle.to_goal[s] = static_cast<int>(depth);
    int checked = 0;
    for (std::size_t depth = 1; depth < layers.size(); depth += 2) {
      const auto& layer = layers[depth];
      for (std::size_t i = 0; i < layer.size(); i += 1 + layer.size() / 6) {
        Board b = room;
        b.boxes = boxes_of(layer[i]);
        b.player = player_of(layer[i]);
        b.box_count = b.target_count;
        const Measures m = measure(b);
        ASSERT_TRUE(m.solved);
        EXPECT_EQ(m.moves, static_cast<int>(depth));
        const auto [changes, pushes] = oracle.best(layer[i], -1);
        EXPECT_EQ(m.box_changes, changes) << "depth " << depth;
        EXPECT_EQ(m.pushes, pushes) << "depth " << depth;
        ++checked;
      }
    }
    EXPECT_GT(checked, 10);
  }
}

TEST(Measures, BoxesThatNeverMove) {
  // The box in the top-left corner sits on its target and cannot be pushed; the
  // other one is pushed home.
  const Board b = board_of({"######", "#*   #", "#  $.#", "# @  #", "######"});
  const Measures m = measure(b);
  ASSERT_TRUE(m.solved);
  EXPECT_EQ(m.fixed_boxes, bit(cell_index(1, 1)));
}

TEST(Measures, PushingOnlyTowardTargets) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool greedy;
  };
  const std::vector<Case> cases = {
      {"straight home", {"######", "#@$ .#", "######"}, true},
      {"round a corner", {"######", "#.   #", "#$## #", "#@   #", "######"}, true},
      {"first push away from the target", kPocket, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(greedy_solvable(board_of(c.rows)), c.greedy);
  }
  const auto dist = push_distances(board_of(kPocket));
  EXPECT_EQ(dist[static_cast<std::size_t>(cell_index(1, 2))], 0);
  EXPECT_EQ(dist[static_cast<std::size_t>(cell_index(2, 2))], 1);
  EXPECT_EQ(dist[static_cast<std::size_t>(cell_index(2, 3))], 2);
  EXPECT_EQ(dist[static_cast<std::size_t>(cell_index(2, 1))], -1);  // against the wall
}

}  // namespace
}  // namespace maker
