#pragma once
// The dead-end warning: a line in the side panel while the puzzle can no longer be
// solved from the board, and a red cross on every box that can never reach a target.
#include "runtime/canvas.h"
#include "solver/board.h"

namespace tv {

class ControllerState;

struct WarningLine {
  double x, y;
  const char* text;
};

// Where the warning stands: in the middle of the gap between the current and the record
// blocks of the side panel, or between the limit and the virtual gamepad's arrows when the
// figures run along the bottom.
WarningLine dead_end_line(const ControllerState& c);

void draw_dead_end(const ControllerState& c, solver::Mask lost_boxes, rt::Canvas& canvas);

}  // namespace tv
