#pragma once
// How a puzzle plays, measured as a player meets it: how many positions the
// start opens up, how often a shortest solution has to turn to another box, how
// much of it is pushing rather than walking, and whether pushing every box only
// ever toward a target is enough to win.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// State -> index into the node list, open addressing.
class StateIndex {
 public:
  explicit StateIndex(std::size_t expected = 0);
  // The index stored for s, or `fresh` stored and returned when s is new.
  std::uint32_t find_or_add(State s, std::uint32_t fresh, bool& added);

 private:
  static constexpr State kEmpty = ~State{0};
  void resize(std::size_t cap);
  std::size_t slot(State s) const;
  void rehash();
  std::vector<State> keys_;
  std::vector<std::uint32_t> values_;
  std::size_t size_ = 0;
  unsigned shift_ = 64;
};

// The searches of measure() and greedy_solvable(), able to stop after any number of
// expanded positions and go on later: the maker spreads them over frames. Sliced or
// not, they end with the same answer.
class MeasureSearch {
 public:
  void start(const Board& board, std::size_t max_states = 0);
  // Expands at most `budget` positions (0: no limit); returns how many it expanded.
  std::size_t run(std::size_t budget);
  bool done() const { return done_; }
  // Once done().
  const Measures& result() const { return m_; }

 private:
  struct Node {
    State state;
    // The cells where the box pushed last may stand, over every shortest way here
    // with the fewest box changes; all bits set before the first push, so that
    // the first push never counts as a change.
    Mask last_box;
    std::uint16_t depth;
    std::uint16_t changes;
    std::uint16_t pushes;
  };
  void finish();
  Measures m_;
  Tables t_;
  Mask targets_ = 0;
  std::size_t max_states_ = 0;
  std::vector<Node> nodes_;
  StateIndex index_;
  std::size_t head_ = 0;
  int solved_depth_ = -1;
  bool done_ = true;
};

class GreedySearch {
 public:
  void start(const Board& board, std::size_t max_states = 0);
  std::size_t run(std::size_t budget);
  bool done() const { return done_; }
  // Once done(): pushing only toward targets wins.
  bool wins() const { return wins_; }

 private:
  Tables t_;
  std::array<int, kCells> dist_{};
  Mask targets_ = 0;
  std::size_t max_states_ = 0;
  StateSet seen_;
  std::vector<State> queue_;
  std::size_t head_ = 0;
  bool done_ = true;
  bool wins_ = false;
};

}  // namespace maker
