#pragma once
// Rooms drawn at random inside the 8 x 6 board, and what one search backward from their
// solved positions tells of them. Both the shipped set's generator and the made puzzles
// of every code are built from these pieces, so what they give for a seed is fixed: a
// change here changes the shipped set when made again and the puzzles of the codes made
// so far (the maker's tests pin both). Anything new goes beside them, not into them.
#include <cstddef>
#include <span>
#include <vector>

#include "maker/board.h"
#include "maker/rng.h"
#include "solver/solver.h"

namespace maker {

// True when the floor cells form one piece (four-way neighbours).
bool connected(Mask floor);

// The board with walls on every cell touching the floor (diagonals too), which
// closes the room; no box, target or player yet.
Board room_from_floor(Mask floor);

// The board moved to the top-left corner of the grid, with its size set.
Board cropped(const Board& b);

// `count` cells drawn from `from`, each at most once.
Mask random_cells(Rng& rng, Mask from, int count);

// The room with the boxes and the player of a position.
Board with_state(const Board& room, State s);

// The 6 x 4 cells inside a full 8 x 6 board's outer wall.
Mask interior_cells();

// A room's floor of one of many shapes inside the interior: a hall, rectangles joined
// into L, T and U shapes, a grown blob, or a hall with a bite out of it; half of them
// cut down to a smaller room, and a few pillars. At least `min_floor` cells.
Mask random_shape(Rng& rng, int min_floor);

// Every position of a room with its targets from which the room can be solved, found
// by one search backward from every solved position (the boxes on the targets, the
// player anywhere), stepping and pulling: each position is met first at its exact
// distance in moves, so the search's layer k holds the positions k moves from solved.
// It runs in slices of a bounded number of positions, so that the game can spread it
// over frames; the layers do not depend on how it was sliced.
class BackwardSearch {
 public:
  // With max_states, the search stops as soon as it has seen more positions than that:
  // the room is then too large to prove quickly, and its layers are not all there.
  void start(const Board& room, std::size_t max_states = 0);
  // Expands at most `budget` positions (0: no limit) and returns how many it expanded.
  std::size_t run(std::size_t budget);
  bool done() const { return done_; }
  bool too_big() const { return too_big_; }
  std::size_t layer_count() const;
  std::span<const State> layer(std::size_t k) const;
  std::size_t size() const { return states_.size(); }
  // The distance of the farthest position, or -1 when the room was too big or has no
  // moves at all.
  int farthest() const;

 private:
  Tables t_;
  std::size_t max_states_ = 0;
  StateSet seen_;
  std::vector<State> states_;            // every layer, one after another
  std::vector<std::size_t> layer_start_;  // where each layer begins, and where the last ends
  std::size_t head_ = 0;
  bool too_big_ = false;
  bool done_ = true;
};

// The search above, all at once, its layers apart.
std::vector<std::vector<State>> backward_layers(const Board& room, std::size_t max_states = 0);

// The distance of the farthest position, or -1 when the room has more
// positions than `cap` (too slow to prove) or no moves at all.
int farthest(const Board& room, std::size_t cap);

// A room with its targets, improved step by step: a wall cell becomes floor or
// a floor cell wall, or a target moves; the change stays when the farthest
// position is at least as far as before.
struct Design {
  Mask floor = 0;
  Mask targets = 0;
  int depth = -1;
};

// The climb in slices: each step draws a change and, when the change is one the room
// can take, searches the changed room backward.
class Climb {
 public:
  // A drawn change counts this much of a budget, as a few positions would.
  static constexpr std::size_t kDrawCost = 16;

  void start(const Design& d, int steps, std::size_t cap);
  // Works for about `budget` positions (0: to the end) and returns what it used; the
  // changes are drawn from `rng`, which must be the same generator slice after slice.
  std::size_t run(Rng& rng, std::size_t budget);
  bool done() const { return phase_ == Phase::Done; }
  const Design& design() const { return design_; }

 private:
  enum class Phase { First, Draw, Next, Done };
  void begin_search(const Design& x);
  Design design_, next_;
  int steps_ = 0, step_ = 0, boxes_ = 0;
  std::size_t cap_ = 0;
  BackwardSearch search_;
  Phase phase_ = Phase::Done;
};

// The climb all at once.
Design climb(Rng& rng, Design d, int steps, std::size_t cap);

// True when every box stands on a target or one straight push (along a clear
// line, with room for the player behind it) from a target.
bool one_push_from_solved(const Board& board);

}  // namespace maker
