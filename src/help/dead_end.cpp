#include "help/dead_end.h"

#include <bit>

#include "help/help_search.h"
#include "input/touch_buttons.h"
#include "shell/controller.h"

namespace tv {

std::vector<WarningLine> dead_end_lines(const controller& c) {
  if (get_virtualgamepad_setting(c) == 1) return {{16, 216, "DEAD END"}, {16, 232, "UNDO OR HINT"}};
  return {{16, 128, "DEAD END"}, {16, 144, "UNDO OR HINT"}};
}

void draw_dead_end(const controller& c, solver::Mask lost_boxes, rt::Canvas& canvas) {
  const rt::Sprite& mark = c.world().sprite("lost");
  for (solver::Mask rest = lost_boxes; rest; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    canvas.image(mark, 0, help::corner_x(cell), help::corner_y(cell));
  }
  for (const WarningLine& line : dead_end_lines(c)) canvas.text(c.game.font16, line.x, line.y, line.text);
}

}  // namespace tv
