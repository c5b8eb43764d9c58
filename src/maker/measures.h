#pragma once
// How a puzzle plays, measured as a player meets it: how many positions the
// start opens up, how often a shortest solution has to turn to another box, how
// much of it is pushing rather than walking, and whether pushing every box only
// ever toward a target is enough to win.
#include <cstddef>

#include "maker/board.h"
#include "solver/solver.h"

namespace maker {

struct Measures {
  bool solved = false;
  bool gave_up = false;   // more reachable positions than the budget allowed
  int moves = -1;         // fewest moves
  int pushes = -1;        // fewest pushes of any solution with the fewest moves
  int box_changes = -1;   // fewest turns to another box of any solution with the fewest moves
  std::size_t reachable = 0;  // positions reachable from the start, none of them plainly lost
  Mask fixed_boxes = 0;   // boxes that stand still in every reachable position
  double push_share() const { return moves > 0 ? static_cast<double>(pushes) / moves : 0.0; }
};

// One breadth-first search over every position reachable from the start. A
// position counts as plainly lost, and is left out, when a box stands where no
// push can ever bring it to a target or in a frozen 2 x 2 block off its target;
// solved positions end the game and are not searched past. max_states = 0: no budget.
Measures measure(const Board& board, std::size_t max_states = 0);

// For every cell, the fewest pushes that bring a lone box from it to some target
// (other boxes ignored); -1 where no push sequence can.
std::array<int, kCells> push_distances(const Board& board);

// True when the puzzle can be won without ever pushing a box to a cell farther,
// in pushes, from its nearest target than the cell it left.
bool greedy_solvable(const Board& board, std::size_t max_states = 0);

}  // namespace maker
