#include "play/swiper_player.h"

#include <cmath>

#include "play/pieces.h"

namespace tv {

void swiper_player::on_create() {
  mClicked = 0;
  mMouseX = world().mouse_x();
  mMouseY = world().mouse_y();
  mSwipeWidth = 16;
}

void swiper_player::on_step() {
  rt::World& w = world();
  const bool held = w.input().pointer_held;
  if (mClicked == 0 && held) {
    mMouseX = w.mouse_x();
    mMouseY = w.mouse_y();
    mClicked = 1;
  }
  if (!held) mClicked = 0;
  if (mClicked == 0) return;
  // Only the figure under the drag's start answers: once it has stepped away, the rest of
  // the drag finds nothing there, so a press brings one step at most.
  player* p = w.at<player>(mMouseX, mMouseY);
  if (p == nullptr) return;
  const double hs = w.mouse_x() - mMouseX;
  const double vs = w.mouse_y() - mMouseY;
  if (hs > 0 && std::abs(hs) > mSwipeWidth) p->move_right();
  else if (hs < 0 && std::abs(hs) > mSwipeWidth) p->move_left();
  else if (vs < 0 && std::abs(vs) > mSwipeWidth) p->move_up();
  else if (vs > 0 && std::abs(vs) > mSwipeWidth) p->move_down();
}

void swiper_player::dump_fields(nlohmann::json& f) const {
  f["mClicked"] = mClicked;
  f["mMouseX"] = mMouseX;
  f["mMouseY"] = mMouseY;
  f["mSwipeWidth"] = mSwipeWidth;
}

}  // namespace tv
