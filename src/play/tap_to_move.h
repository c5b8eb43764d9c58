#pragma once
// Moving the figure with the pointer: a tap beside it is one ordinary move, a tap further
// away (mouse/touch scheme only) walks a shortest path around walls and boxes as one move
// count of the path's length and one undo entry.
#include <string>

#include "play/pieces.h"
#include "state/controller_state.h"
#include "state/globals.h"

namespace tv {

// 1 when the cell under (px, py) is the figure's neighbour in the direction (degrees).
int get_grid(const player& p, double px, double py, int direction);
// The path-grid index (row * 8 + column) of the cell under a point.
int get_grid_index(double x, double y);
// One neighbour step of the search from cell a by index offset o; 0 when a + o leaves the
// grid, else 1 (queueing a + o when it is free and not reached yet).
int add(Globals& g, int a, int o);
// The path character of an index offset: +1 "1", -8 "2", -1 "3", +8 "4".
char sv(int offset);
// A shortest path from the figure to the cell under (x, y), one character per step;
// "" when there is none. Works on the fixed arrays of the globals.
std::string solve_maze(ControllerState& c, double x, double y);
// Puts the figure at the end of the path in one jump.
void move_player_on_path(player& p, const std::string& path);
// A left-button press on a floor cell, target or box of the board at (px, py).
void tap_on_board(ControllerState& c, double px, double py);

}  // namespace tv
