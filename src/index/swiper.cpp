#include "index/swiper.h"

#include <cmath>

#include "index/index_grid.h"
#include "input/input_mapping.h"
#include "input/page_buttons.h"
#include "state/controller_state.h"

namespace tv {

void swiper::on_create() {
  x = 320;
  timer[0] = ctl(world()).g().mController == 5 ? 10 : 1;
  start_drag_here();
  mClicked = 0;
}

void swiper::start_drag_here() {
  mMouseX = world().input().pointer_x;
  mMouseY = world().input().pointer_y;
  mClicked = 1;
}

void swiper::on_timer(int n) {
  if (n == 0) {
    mEnable = 1;
    timer[1] = 20;
  } else if (n == 1) {
    // The settling time of the last arrival may run out while the next move travels; that
    // move comes to rest on its own arrival, so no release during it can choose an entry.
    if (mDestY == -1) mState = kAtRest;
  }
}

void swiper::on_pointer_released() {
  if (mState == kSettling || mState == kTravelling) mState = kAtRest;
  mSwipeNoPage = 0;
}

void swiper::on_step() {
  world().view_y = y;
  if (mEnable == 1) {
    // A hold carried over from the previous screen starts its drag from here.
    if (world().input().pointer_held) start_drag_here();
    mEnable = 2;
  }
  if (mEnable == 2 && mDestY == -1) take_input();
  if (mDestY != -1) travel();
}

void swiper::take_input() {
  ControllerState& c = ctl(world());
  rt::World& w = world();
  Globals& g = c.g();
  int d = 0;

  if (g.mController >= 0 && g.mController <= 4 && w.exists<flatcursor>()) {
    const int old = c.mCurrentPuzzle;
    int dir = -1;
    if (joystick_press(w, g, 13) || key_press(w, g, "vk_left")) dir = kDirLeft;
    else if (joystick_press(w, g, 11) || key_press(w, g, "vk_right")) dir = kDirRight;
    else if (joystick_press(w, g, 14) || key_press(w, g, "vk_down")) dir = kDirDown;
    else if (joystick_press(w, g, 12) || key_press(w, g, "vk_up")) dir = kDirUp;
    if (dir != -1) {
      const int next = next_puzzle_nr(old, dir);
      if (next != -1) {
        c.mCurrentPuzzle = next;
        set_flatcursor(c, 0);
        const int from = get_page(old), to = get_page(next);
        if (from != -1 && to != -1) {
          if (dir == kDirDown && to > from) d = 1;
          if (dir == kDirUp && to < from) d = -1;
        }
      }
    }
  }

  auto page_move = [&](int direction, bool room, double dest) {
    if (!room) return;
    if (d == 0) {
      const int next = next_puzzlepage_nr(c.mCurrentPuzzle, direction);
      if (next == -1) return;
      c.mCurrentPuzzle = next;
      set_flatcursor(c, 0);
    }
    mDestY = dest;
  };
  // A highlight move over a page edge takes the view along with it; the page inputs count
  // only while the highlight stayed on its page, or a page key pressed in the same frame
  // would send the view the other way and leave the highlight out of sight.
  if (d == -1 || (d == 0 && (joystick_press(w, g, 7) || key_press(w, g, "vk_pageup")))) {
    page_move(kDirUp, y > 0, y - kPageHeight);
  } else if (d == 1 || (d == 0 && (joystick_press(w, g, 8) || key_press(w, g, "vk_pagedown")))) {
    page_move(kDirDown, y < kLastPageTop, y + kPageHeight);
  }

  const rt::Input& in = w.input();
  if (mClicked == 0 && in.pointer_held) start_drag_here();
  if (!in.pointer_held) mClicked = 0;

  int b = 0;
  if (in.pointer_pressed) {
    if (w.at<down>(w.mouse_x(), w.mouse_y())) b = 1;
    else if (w.at<up>(w.mouse_x(), w.mouse_y())) b = -1;
  }

  if (mClicked == 1 || b != 0) {
    const double vs = in.pointer_y - mMouseY;
    if (b == -1 || vs > mSwipeWidth) {
      if (y > 0) mDestY = y - kPageHeight;
      else if (b == 0) mSwipeNoPage = 1;
    } else if (b == 1 || vs < -mSwipeWidth) {
      if (y < kLastPageTop) mDestY = y + kPageHeight;
      else if (b == 0) mSwipeNoPage = 1;
    }
  }
  if (mDestY != -1) mDestX = x;
}

void swiper::travel() {
  rt::World& w = world();
  const double left = mDestY - y;
  if (std::fabs(left) > mSpeed) {
    w.set_aside<up>();
    w.set_aside<down>();
    mState = kTravelling;
    vspeed = left > 0 ? mSpeed : -mSpeed;
    return;
  }
  mState = kSettling;
  timer[1] = 25;
  vspeed = 0;
  y = mDestY;
  mDestX = mDestY = -1;
  start_drag_here();
  mClicked = 0;
  ctl(w).mViewY = w.view_y;
  w.restore<up>();
  w.restore<down>();
}

void swiper::dump_fields(nlohmann::json& f) const {
  f["mState"] = mState;
  f["mEnable"] = mEnable;
  f["mSpeed"] = mSpeed;
  f["mDestX"] = mDestX;
  f["mDestY"] = mDestY;
  f["mClicked"] = mClicked;
  f["mMouseX"] = mMouseX;
  f["mMouseY"] = mMouseY;
  f["mSwipeWidth"] = mSwipeWidth;
  f["mSwipeNoPage"] = mSwipeNoPage;
}

}  // namespace tv
