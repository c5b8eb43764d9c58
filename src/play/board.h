#pragma once
// Reading a puzzle into the hub and laying out its board.
#include "state/controller_state.h"

namespace tv {

// Where the cell in row i, column j (from 1) has its top-left corner.
constexpr double cell_x(int j) { return kBoardX + (j - 1) * kCell; }
constexpr double cell_y(int i) { return kBoardY + (i - 1) * kCell; }

void init_puzzle(ControllerState& c);
// 1 when puzzle n was found; fills mPuzzle, mPuzzleCount, mLimit and the path grid.
int read_puzzle(ControllerState& c, int n);
// Reads puzzle n, loads its record and builds its board; a missing puzzle changes nothing.
void set_puzzle(ControllerState& c, int n);

}  // namespace tv
