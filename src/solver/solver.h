#pragma once
// The exact solver: a breadth-first search over (player cell, box cells) where
// every step and every push costs one move, so the first solved position found
// is reached with the fewest moves the game can count.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/board.h"

namespace solver {

// A position packed into one word: the box mask in bits 0..47, the player cell above.
using State = std::uint64_t;
inline constexpr State pack(Mask boxes, int player) {
  return boxes | (static_cast<State>(player) << kCells);
}
inline constexpr Mask boxes_of(State s) { return s & ((Mask{1} << kCells) - 1); }
inline constexpr int player_of(State s) { return static_cast<int>(s >> kCells); }

// Open-addressing set of states; cleared and reused between searches so that a
// run over many puzzles does not reallocate.
class StateSet {
 public:
  void clear(std::size_t expected = 1 << 12);
  bool insert(State s);  // true when s was not yet in the set
  std::size_t size() const { return size_; }
  std::size_t bytes() const { return slots_.capacity() * sizeof(State); }

 private:
  void grow();
  static constexpr State kEmpty = ~State{0};
  std::vector<State> slots_;
  std::size_t size_ = 0;
  unsigned shift_ = 64;
};

// Neighbour tables and the cells a box may stand on without being lost.
struct Tables {
  std::array<std::array<std::int8_t, 4>, kCells> walk{};  // walkable neighbour or -1
  std::array<std::array<std::int8_t, 4>, kCells> grid{};  // any neighbour on the grid or -1
  Mask floor = 0;
  Mask live = 0;  // cells from which a lone box can still be pushed onto some target
};

Tables make_tables(const Board& board);

// True when the box just moved to `cell` closes a 2 x 2 block of boxes and walls
// holding a box off its target: no box of such a block can ever move again.
bool frozen_square(const Tables& t, Mask boxes, Mask targets, int cell);

struct SolveResult {
  bool solved = false;
  bool gave_up = false;  // the state budget ran out before the search ended
  int moves = -1;
  int pushes = -1;
  std::string solution;  // "l u r d" steps, "L U R D" pushes
  std::size_t states = 0;
};

// The search of solve(), able to stop after any number of expanded positions and go on
// later from where it stopped: the game spreads one search over many frames.
class MovesSearch {
 public:
  // Forgets any search in progress and begins one from the board's boxes and player,
  // with room for about `expected` positions before the set of seen ones has to grow.
  void start(const Board& board, std::size_t expected = std::size_t{1} << 14);
  // Expands at most `budget` positions (0: no limit) and returns how many it expanded.
  // With max_states, the search gives up once it has seen more positions than that.
  std::size_t run(std::size_t budget, std::size_t max_states = 0);
  bool done() const { return status_ != Status::Running; }
  std::size_t seen() const { return seen_.size(); }
  // Memory held, in bytes: kept between searches, so also the most any search needed.
  std::size_t bytes() const { return seen_.bytes() + nodes_.capacity() * sizeof(Node); }
  // After done(): the result, as solve() gives it.
  SolveResult result() const;

 private:
  struct Node {
    State state;
    std::uint32_t parent;
    std::uint8_t move;  // index into "lurdLURD"
  };
  enum class Status { Running, Solved, Unsolvable, GaveUp };
  void finish(Status s, std::uint32_t last = 0);

  Tables t_;
  Mask targets_ = 0;
  StateSet seen_;
  std::vector<Node> nodes_;
  std::size_t head_ = 0;
  std::size_t states_ = 0;
  Status status_ = Status::Unsolvable;
  std::string solution_;
};

// max_states = 0: no budget.
SolveResult solve(const Board& board, std::size_t max_states = 0);

// Plays a move string from the board's start; returns false at the first move
// the game would not allow (walking into a wall, pushing two boxes, a lower-case
// letter that would push, an upper-case letter that would not). On success
// `out` holds the final position.
bool replay(const Board& board, const std::string& moves, Board& out);

}  // namespace solver
