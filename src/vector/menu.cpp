/*
 * Runs the vector object's menu. Each step gathers pad, keys and pointer into one set of arrows,
 * then either moves the cursor or changes the setting under it, unless the demo, a morph or a
 * sequence holds the menu. The cursor is kept as a pixel position, mCursorY, from which the row
 * number is worked out, and the drawing lays the rows out on the same grid. The object's pointer
 * handlers leave their presses in mPressed and mCheck, and the menu takes them up on its next
 * step.
 */
#include "vector/menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "runtime/default_font.h"
#include "input/input_mapping.h"
#include "state/controller_state.h"
#include "vector/morph.h"
#include "vector/object.h"

namespace tv {
namespace {

// Shape slots in the order the menu walks them, not in slot order; after 12 comes 1 again.
constexpr std::array<int, 7> kCycle = {1, 3, 11, 10, 7, 9, 12};
constexpr double kSpeedLimit = 10;
constexpr int kZoomLimit = 120;

// Speeds move in steps of 0.05, so two decimals show them exactly; the sum of many steps
// may sit a hair off, which must not read as "-0.00".
std::string speed_text(double v) {
  double r = std::round(v * 100) / 100;
  // A negative zero equals 0, so this replaces it with a plain one: -0.003 rounds to -0 and is
  // shown as "0.00".
  if (r == 0) r = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

int cycle_step(int shape, int by) {
  const int n = static_cast<int>(kCycle.size());
  for (int i = 0; i < n; ++i) {
    // Adding n keeps the index from going negative on a step back: from slot 1 at index 0, (0 - 1
    // + 7) % 7 is 6, which is slot 12.
    if (kCycle[i] == shape) return kCycle[(i + by + n) % n];
  }
  return shape;
}

// Called on every frame an arrow is held; at 0.05 a frame it takes about 200 frames from
// standstill to the limit.
void change_speed(double& speed, double by) {
  speed = std::clamp(speed + by, -kSpeedLimit, kSpeedLimit);
}

// The arrows as this frame gives them, from the pad, the keys and the waiting pointer.
struct Arrows {
  bool up = false, down = false;
  bool right = false, left = false;             // went down this frame
  bool right_held = false, left_held = false;   // held, this frame included
  bool sideways = false;
};

// The pointer speaks in degrees: 0 right, 90 up, 180 left, 270 down, and -1 for nothing. mPressed
// is a single press that waits until the menu uses it, while mCheck stays set until the pointer is
// released.
Arrows read_arrows(object& o) {
  rt::World& w = o.world();
  Globals& g = o.game.g;
  Arrows a;
  a.up = joystick_press(w, g, 12) || key_press(w, g, "vk_up") || o.mPressed == 90;
  a.down = joystick_press(w, g, 14) || key_press(w, g, "vk_down") || o.mPressed == 270;
  const bool pad_right = joystick_press(w, g, 11), pad_left = joystick_press(w, g, 13);
  const bool key_right = key_press(w, g, "vk_right"), key_left = key_press(w, g, "vk_left");
  const bool pad_right_held = joystick_check(w, g, 11), pad_left_held = joystick_check(w, g, 13);
  const bool key_right_held = key_check(w, g, "vk_right");
  const bool key_left_held = key_check(w, g, "vk_left");
  a.right = pad_right || key_right || o.mPressed == 0;
  a.left = pad_left || key_left || o.mPressed == 180;
  a.right_held = pad_right_held || key_right_held || o.mCheck == 0;
  a.left_held = pad_left_held || key_left_held || o.mCheck == 180;
  a.sideways = a.right || a.left || a.right_held || a.left_held;
  return a;
}

// Stops the turning and puts the angles back to 0, but keeps the shape and the type that were
// chosen.
void reset_view(object& o) {
  o.mPerspectief = 3;
  o.mZoom = 20;
  o.mInvert = 0;
  o.mShading = 1;
  o.mAngle_X_step = o.mAngle_Y_step = o.mAngle_Z_step = 0;
  o.mAngle_X = o.mAngle_Y = o.mAngle_Z = 0;
}

// Rows 6 to 9 change on every frame an arrow is held; the others answer to the press alone, so
// holding an arrow there gives one change.
void act_on_row(object& o, int row, const Arrows& a) {
  switch (row) {
    case 1:
      if (a.right || a.left) {
        const int next = a.right ? next_cycle_shape(o.mShape) : previous_cycle_shape(o.mShape);
        // A shape outside the cycle has no neighbour and comes back unchanged; then there is no
        // flash either.
        if (next != o.mShape) {
          o.flash();
          o.mShape = next;
        }
      }
      break;
    case 2:
      if (a.left) {
        o.flash();
        // Adding 2 modulo 3 is one step back without a negative remainder: 0 becomes 2, 2 becomes
        // 1.
        o.mType = (o.mType + 2) % 3;
      } else if (a.right) {
        o.flash();
        o.mType = (o.mType + 1) % 3;
      }
      break;
    case 3:
      if (a.right || a.left) o.mShading = o.mShading == 1 ? 2 : 1;
      break;
    case 4:
      if (a.right || a.left) o.mInvert = o.mInvert == 0 ? 1 : 0;
      break;
    case 5:
      if (a.left) o.mPerspectief = o.mPerspectief > 1 ? o.mPerspectief - 1 : 8;
      else if (a.right) o.mPerspectief = o.mPerspectief < 8 ? o.mPerspectief + 1 : 0;
      break;
    case 6:
    case 7:
    case 8: {
      // A reference, so the change below lands in the object's own speed for the axis of this row.
      double& speed = row == 6 ? o.mAngle_X_step : row == 7 ? o.mAngle_Y_step : o.mAngle_Z_step;
      if (a.left_held) change_speed(speed, -o.mStepAngle);
      else if (a.right_held) change_speed(speed, o.mStepAngle);
      break;
    }
    case 9:
      if (a.right_held) o.mZoom = std::min(o.mZoom + 1, kZoomLimit);
      else if (a.left_held) o.mZoom = std::max(o.mZoom - 1, 0);
      break;
    case 10:
      if (a.right) morph_forward(o);
      else if (a.left) morph_backward(o);
      break;
    case 11:
      if (a.right || a.left) reset_view(o);
      break;
    default:
      break;
  }
  // The pointer press is used up here; left standing, it would act again on the next frame. mCheck
  // is not touched, so a held button goes on changing rows 6 to 9.
  o.mPressed = -1;
}

}  // namespace

int next_cycle_shape(int shape) { return cycle_step(shape, 1); }
int previous_cycle_shape(int shape) { return cycle_step(shape, -1); }

// The menu is locked during a morph and also between the morphs of a running sequence, where
// mTransform alone could be 0.
int can_change_menu(const object& o) {
  return o.mTransform == 0 && o.mTimelineRunning == 0 ? 1 : 0;
}

int can_change_menu(const rt::World& world) {
  const object* o = world.first<object>();
  return o ? can_change_menu(*o) : 0;
}

int get_index_cursor(const rt::World& world, double cursor_y) {
  if (!vector_object_exists(world)) return -1;
  // The rows start at 32, two row heights down, hence the 1 taken off: 32 gives row 1 and 192
  // gives row 11.
  return static_cast<int>(std::floor(cursor_y / kMenuRowHeight)) - 1;
}

// One thing is done per frame: up goes before down, and both before a sideways arrow, so a row
// does not change in the frame the cursor leaves it.
void menu_step(object& o) {
  if (o.mDemo != 0 || !can_change_menu(o)) return;
  const Arrows a = read_arrows(o);
  if (a.up) {
    // The cursor wraps round: up from the first row at 32 lands on the last at 192, and down from
    // there returns to 32.
    o.mCursorY = o.mCursorY <= kMenuFirstY ? kMenuLastY : o.mCursorY - kMenuRowHeight;
    o.mPressed = -1;
  } else if (a.down) {
    o.mCursorY = o.mCursorY >= kMenuLastY ? kMenuFirstY : o.mCursorY + kMenuRowHeight;
    o.mPressed = -1;
  } else if (a.sideways) {
    act_on_row(o, o.mCursorY / kMenuRowHeight - 1, a);
  }
}

std::string menu_row_text(const object& o, int row) {
  switch (row) {
    case 1: {
      if (!can_change_menu(o)) return "Shape=<transforming>";
      // Guards the table lookup: a slot number outside 1 to kShapeSlots shows an empty name.
      const bool known = o.mShape >= 1 && o.mShape <= kShapeSlots;
      return "Shape=" + (known ? o.shapes[o.mShape].mName : std::string());
    }
    case 2: return o.mType == 0 ? "Type=wireframe" : o.mType == 1 ? "Type=wire" : "Type=filled";
    case 3: return o.mShading == 1 ? "Shading=yes" : "Shading=no";
    case 4: return o.mInvert == 0 ? "Invert=no" : "Invert=yes";
    case 5: return "Perpective=" + std::to_string(o.mPerspectief);
    case 6: return "X-axis=" + speed_text(o.mAngle_X_step);
    case 7: return "Y-axis=" + speed_text(o.mAngle_Y_step);
    case 8: return "Z-axis=" + speed_text(o.mAngle_Z_step);
    case 9: return "Zoom=" + std::to_string(o.mZoom);
    case 10: return ">>Transform<<";
    case 11: return ">>Reset<<";
    default: return std::string();
  }
}

// The bottom line lies on the top of the next row, since it is drawn a full row height down.
void draw_cursor_frame(rt::Canvas& canvas, double x, double y) {
  canvas.line(x, y, x + kMenuWidth, y, rt::kWhite);
  canvas.line(x + kMenuWidth, y, x + kMenuWidth, y + kMenuRowHeight, rt::kWhite);
  canvas.line(x, y + kMenuRowHeight, x + kMenuWidth, y + kMenuRowHeight, rt::kWhite);
  canvas.line(x + 1, y, x + 1, y + kMenuRowHeight, rt::kWhite);
}

void draw_menu(const object& o, rt::Canvas& canvas) {
  // Built on the first call and kept, so the font is not made anew each frame.
  static const rt::Font font = rt::default_font();
  for (int row = 1; row <= kMenuRows; ++row) {
    // These are the same heights that menu_step gives the cursor, so the frame always falls around
    // a whole row.
    const int top = kMenuFirstY + (row - 1) * kMenuRowHeight;
    canvas.text(font, 4, top, menu_row_text(o, row), 1, 1, rt::kWhite, 1);
  }
  draw_cursor_frame(canvas, 0, o.mCursorY);
}

}  // namespace tv
