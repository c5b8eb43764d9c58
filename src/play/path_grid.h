#pragma once
// The board's path grid: 8 x 6 cells, -2 for a wall, -1 for anything else.
#include <array>
#include <string>

#include "state/globals.h"

namespace tv {

// Empties the path grid and the search arrays.
void init_maze_vars(Globals& g);
// Fills the path grid from rows 1..6, characters 1..8 ("X" a wall, all else open).
void copy_maze(Globals& g, const std::array<std::string, 9>& rows);

}  // namespace tv
