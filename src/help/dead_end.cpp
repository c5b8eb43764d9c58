/*
 * Draws the mark on each cell of the mask, then the warning text at a height chosen by the virtual
 * gamepad setting.
 */
#include "help/dead_end.h"

#include <bit>

#include "help/help_search.h"
#include "input/touch_buttons.h"
#include "state/controller_state.h"

namespace tv {

WarningLine dead_end_line(const ControllerState& c) {
  if (get_virtualgamepad_setting(c) == 1) return {16, 224, "DEAD END"};
  return {16, 136, "DEAD END"};
}

void draw_dead_end(const ControllerState& c, solver::Mask lost_boxes, rt::Canvas& canvas) {
  const rt::Sprite& mark = c.world().sprite("lost");
  // Each pass clears the lowest set bit: binary 10100 marks cell 2, then 4, and an empty mask
  // none.
  for (solver::Mask rest = lost_boxes; rest; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    canvas.image(mark, 0, help::corner_x(cell), help::corner_y(cell));
  }
  const WarningLine line = dead_end_line(c);
  canvas.text(c.game.font16, line.x, line.y, line.text);
}

}  // namespace tv
