/*
 * Pins the page buttons to the screen by adding the view's scroll to their creation height:
 * created at 300, a button stands at 700 once the view is at 400.
 */
#include "input/page_buttons.h"

#include "state/controller_state.h"

namespace tv {

void page_button::on_create() {
  sprite = &world().sprite(image());
  dY = y;
}

void page_button::on_step() {
  if (world().screen() == kScreenIndex) y = world().view_y + dY;
}

void page_button::on_draw(rt::Canvas& canvas) {
  // Repeated from on_step so that a view moved since then does not leave the button behind for a
  // frame.
  if (world().screen() == kScreenIndex) y = world().view_y + dY;
  rt::Instance::on_draw(canvas);
  const ControllerState& c = ctl(world());
  const char* g = glyph(c.g().mController);
  if (*g == '\0') return;
  const double right_edge = x + (sprite ? sprite->frame_width : 0);
  canvas.text(c.game.font_buttons, right_edge - 13, y - 13, g);
}

const char* up::glyph(int scheme) const {
  if (scheme == 1) return "7";
  return scheme >= 2 && scheme <= 4 ? "<" : "";
}

const char* down::glyph(int scheme) const {
  if (scheme == 1) return "8";
  return scheme >= 2 && scheme <= 4 ? ">" : "";
}

}  // namespace tv
