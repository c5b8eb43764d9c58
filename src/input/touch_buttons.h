#pragma once
// The buttons the pointer presses: the puzzle's command bar and clear-record button, the
// virtual gamepad's arrow pieces (`up` and `down` are the index's page buttons too, see
// input/page_buttons.h) and the intro's demo pad. They only show an image; whoever owns
// the screen asks which one lies under the pointer.
#include "input/page_buttons.h"
#include "runtime/instance.h"
#include "runtime/world.h"

namespace tv {

class ControllerState;

class touch_button : public rt::Instance {
 public:
  void on_create() override;

 protected:
  virtual const char* image() const = 0;
};

#define TV_TOUCH_BUTTON(NAME)                                  \
  class NAME : public touch_button {                           \
   public:                                                     \
    const char* kind() const override { return #NAME; }        \
                                                               \
   protected:                                                  \
    const char* image() const override { return #NAME; }       \
  };

// The command bar along the bottom left of the puzzle screen.
TV_TOUCH_BUTTON(undo)
TV_TOUCH_BUTTON(restart)
TV_TOUCH_BUTTON(index)
TV_TOUCH_BUTTON(gamepad)
// Beside the hint button, above restart: free in both layouts of the side panel.
TV_TOUCH_BUTTON(redo)
// Beside the record while the current puzzle has one.
TV_TOUCH_BUTTON(redcross)
// The virtual gamepad's side pieces; `up` and `down` complete it.
TV_TOUCH_BUTTON(left)
TV_TOUCH_BUTTON(right)
// The intro's demo pad, read by the vector object under the user's control.
TV_TOUCH_BUTTON(up_demo)
TV_TOUCH_BUTTON(down_demo)
TV_TOUCH_BUTTON(left_demo)
TV_TOUCH_BUTTON(right_demo)

#undef TV_TOUCH_BUTTON

// Where the buttons stand (top-left corners, view pixels).
struct ButtonPlace {
  double x, y;
};
constexpr ButtonPlace kUndoAt{16, 352};
constexpr ButtonPlace kRestartAt{64, 352};
constexpr ButtonPlace kIndexAt{112, 352};
constexpr ButtonPlace kGamepadAt{160, 352};
constexpr ButtonPlace kRedoAt{64, 312};
// Beside "RECORD" in the side panel; before the record figures of the one-line layout.
constexpr ButtonPlace kRedcrossPanelAt{128, 255};
constexpr ButtonPlace kRedcrossLineAt{400, 368};
constexpr ButtonPlace kPadUpAt{48, 176};
constexpr ButtonPlace kPadDownAt{48, 240};
constexpr ButtonPlace kPadLeftAt{16, 208};
constexpr ButtonPlace kPadRightAt{80, 208};
constexpr ButtonPlace kDemoUpAt{560, 256};
constexpr ButtonPlace kDemoDownAt{560, 320};
constexpr ButtonPlace kDemoLeftAt{528, 288};
constexpr ButtonPlace kDemoRightAt{592, 288};
// The demo pad's protected corner: presses from here to the bottom right miss nothing.
constexpr ButtonPlace kVirtualAreaFrom{496, 224};

// The virtual-gamepad setting: 1 off, 2 on (anything else only from an altered file).
int get_virtualgamepad_setting(const ControllerState& c);
// Lays the arrow pieces out, or removes them, to match the setting.
void show_gamepad(ControllerState& c);
// Puts the clear-record button where the layout wants it, or nowhere without a record or
// outside the mouse/touch scheme.
void show_redcross(ControllerState& c);
// Stores the setting as off (puzzle screen, no banner) and follows it with the layout.
void turn_off_virtual_gamepad(ControllerState& c);
// 1 puts up the intro's demo pad (without looking for one already there); any other value
// takes every piece of it away.
void show_gamepad_demo(rt::World& world, int mode);
// 1 while the pointer lies in the demo pad's corner of the view, else 0.
int in_virtual_area(const rt::World& world);
// The command bar of the puzzle screen under mouse/touch, and the redo button above it.
void create_command_bar(rt::World& world);

}  // namespace tv
