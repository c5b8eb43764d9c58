#pragma once
// The hint command: F8 under the keyboard and mouse/touch schemes, pad button 8 (the right
// trigger) on the puzzle screen, and its own touch button under mouse/touch.
#include "input/touch_buttons.h"
#include "runtime/canvas.h"

namespace tv {

class ControllerState;

// Above the command bar's undo button: free in both layouts, clear of the side panel's
// record, the arrow pieces, the bottom line of figures and the tutorial's texts.
constexpr ButtonPlace kHintAt{16, 312};

// The touch button; it leaves with the bar's undo, restart and index under the banner.
class hint : public touch_button {
 public:
  const char* kind() const override { return "hint"; }
  void on_step() override;

 protected:
  const char* image() const override { return "hint"; }
};

// On the puzzle screen while no banner is shown and the puzzle is not solved: the next
// step of a fewest-moves solution, or in a dead end back to safety.
void cmd_hint(ControllerState& c);

// Under the keyboard and pad schemes, the help line names the command in its gap.
void draw_hint_help(const ControllerState& c, rt::Canvas& canvas);

}  // namespace tv
