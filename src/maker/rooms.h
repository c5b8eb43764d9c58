#pragma once
// Rooms drawn at random inside the 8 x 6 board, and what one search backward from their
// solved positions tells of them. Both the shipped set's generator and the made puzzles
// of every code are built from these pieces, so what they give for a seed is fixed: a
// change here changes the shipped set when made again and the puzzles of the codes made
// so far (the maker's tests pin both). Anything new goes beside them, not into them.
#include <cstddef>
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

// Every position of the room with the given targets, grouped by its distance
// (in moves) to a solved position: layer k holds the positions k moves away.
// With max_states, the search stops after the first layer that takes it past them.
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
Design climb(Rng& rng, Design d, int steps, std::size_t cap);

// True when every box stands on a target or one straight push (along a clear
// line, with room for the player behind it) from a target.
bool one_push_from_solved(const Board& board);

}  // namespace maker
