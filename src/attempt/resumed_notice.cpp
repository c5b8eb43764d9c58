#include "attempt/resumed_notice.h"

#include "input/touch_buttons.h"
#include "state/controller_state.h"

namespace tv {

NoticeLine resumed_line(const ControllerState& c) {
  // The one-line layout is the mouse/touch scheme's with its gamepad on; every other
  // scheme shows the side panel whatever the settings say.
  const bool one_line = c.g().mController == 5 && get_virtualgamepad_setting(c) != 1;
  if (one_line) return {16, 284, "RESUMED"};
  return {16, 128, "RESUMED"};
}

void draw_resumed(const ControllerState& c, rt::Canvas& canvas) {
  const NoticeLine line = resumed_line(c);
  canvas.text(c.game.font16, line.x, line.y, line.text);
}

}  // namespace tv
