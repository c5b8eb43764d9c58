#pragma once
// The hub's commands and the input that runs them: the per-screen dispatch of keys and
// pad buttons, the left-button press and release, and the pads' connection notices.
#include "shell/controller.h"

namespace tv {

// The commands, by the numbers the game gives them.
void cmd_demo_object(controller& c);       // 0
void cmd_take_over_object(controller& c);  // 1
void cmd_reset_intro(controller& c);       // 3
void cmd_back(controller& c);              // 5 and 6
void cmd_undo(controller& c);              // 10
void cmd_restart(controller& c);           // 11
void cmd_to_index(controller& c);          // 12
void cmd_toggle_pad(controller& c);        // 13
void cmd_clear_record(controller& c);      // 14
void cmd_music(controller& c);             // 15
void cmd_redo(controller& c);              // 16
// Under the banner of a solved made puzzle: its line on the clipboard, or the share sheet.
void cmd_share(controller& c);

// The keys and pad buttons the current screen knows, in their order; at most one acts.
void dispatch_input(controller& c);
// The left button went down / came up, anywhere in the view.
void pointer_pressed(controller& c);
void pointer_released(controller& c);
// Keeps mGamepad in step with the pads the platform reports found and lost.
void handle_gamepad_notices(controller& c);

}  // namespace tv
