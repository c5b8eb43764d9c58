#pragma once
// Every puzzle of a file in one pass, each exactly as the game's reader, which
// scans from the top for one puzzle at a time, would deliver it.
#include <istream>
#include <vector>

#include "play/puzzle_file.h"

namespace puzzles {

// Entry n - 1 holds puzzle n, for n from 1 to count.
std::vector<play::PuzzleText> read_all_puzzles(std::istream& in, int count);

}  // namespace puzzles
