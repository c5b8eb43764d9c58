#pragma once
// The dead-end warning: two lines in the side panel while the puzzle can no longer be
// solved from the board, and a red cross on every box that can never reach a target.
#include <string>
#include <vector>

#include "runtime/canvas.h"
#include "solver/board.h"

namespace tv {

class controller;

struct WarningLine {
  double x, y;
  const char* text;
};

// Where the warning stands: in the gap between the current and the record blocks of the
// side panel, or above the virtual gamepad's arrows when the figures run along the bottom.
std::vector<WarningLine> dead_end_lines(const controller& c);

void draw_dead_end(const controller& c, solver::Mask lost_boxes, rt::Canvas& canvas);

}  // namespace tv
