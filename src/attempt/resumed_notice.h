#pragma once
// The side panel's word that an attempt came back, for a few seconds after the puzzle
// opens: in the gap between the limit and the current figures, or, when the figures run
// along the bottom and the virtual gamepad's arrows take that gap, between the arrows and
// the hint button. Clear of the dead-end warning in either layout.
#include "runtime/canvas.h"

namespace tv {

class ControllerState;

// Three seconds at sixty frames a second.
constexpr int kResumedFrames = 180;

struct NoticeLine {
  double x, y;
  const char* text;
};

NoticeLine resumed_line(const ControllerState& c);
void draw_resumed(const ControllerState& c, rt::Canvas& canvas);

}  // namespace tv
