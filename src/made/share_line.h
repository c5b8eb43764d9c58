#pragma once
// Passing a solved made puzzle on: a line with its moves, its minimum, the time and the
// code, put on the clipboard (or in the system's share sheet) by the platform; in a page,
// the page's address with "#play=CODE" goes with it.
#include <string>

#include "state/controller_state.h"

namespace tv {

// "Torvelo daily 2027-01-04: 34 moves (minimal 34), 01:12 — AEAA-KF2N", or
// "Torvelo hard puzzle: ..." for any other made puzzle; for the solve on the screen.
std::string share_line(const ControllerState& c);
// Hands the line to the platform; nothing unless a made puzzle is solved on the screen.
void share_made_puzzle(ControllerState& c);

}  // namespace tv
