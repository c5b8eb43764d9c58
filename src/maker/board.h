#pragma once
// The maker's views of a board beyond what the solver needs: whether it is closed, its
// rows written back, and its shape up to turns and mirrors.
#include <string>
#include <vector>

#include "solver/board.h"

namespace maker {

// The maker speaks the solver's words: boards, cells, masks and searches.
using namespace solver;

// True when the player, walking over every cell that is not a wall (boxes
// included, since they can be pushed away), can reach a cell next to the outside:
// a "%" cell, a cell beyond the end of a row, or the edge of the grid.
bool is_open(const std::vector<std::string>& rows);

// Writes a board back in the file's notation ("#" walls), one string per row;
// outside cells before the first wall become blanks, trailing ones are dropped.
std::vector<std::string> board_to_rows(const Board& board);

// The same text for two boards exactly when one is the other turned, mirrored
// or shifted: the grid is cropped to its walls and the smallest of its eight
// orientations is taken. With `with_contents` false only walls and floor count.
std::string canonical_form(const Board& board, bool with_contents = true);

}  // namespace maker
