#include "intro/boxlogo.h"

#include "intro/logo.h"
#include "runtime/canvas.h"
#include "state/controller_state.h"

namespace tv {

void boxlogo::on_create() {
  sprite = &world().sprite("boxlogo");
  // The box's extent is its 24-pixel cell, which holds the drawn box at every size, so it
  // counts as gone once the cell has left the view.
  image_xscale = image_yscale = 1.0 / kFullSize;
  mAlarm1 = 3;
  mDeel = ctl(world()).g().g_showlogo == 1 ? kFullSize : kSmallest;
  gravity_direction = 270;
  gravity = 0;
  timer[0] = kBurstFrames;
  timer[1] = mAlarm1;
}

void boxlogo::on_timer(int n) {
  if (n == 1) {
    mDeel -= 2;
    if (mDeel < kFullSize) {
      mDeel = kFullSize;
      // A box at full size tells the next logo to grow in.
      ctl(world()).g().g_showlogo = 2;
    }
    timer[1] = mAlarm1;
  } else if (n == 0) {
    rt::Random& r = world().random();
    vspeed = -(7 + (r.range(10, 50) - 30) / 10.0);
    hspeed = r.range(1, 11) - 6;
    gravity = 0.25;
  }
}

void boxlogo::on_outside_view() { world().remove(*this); }

void boxlogo::on_draw(rt::Canvas& canvas) {
  if (!sprite) return;
  const double n = sprite->frame_width / static_cast<double>(mDeel);
  const double inset = (kLogoCell - n) / 2;
  const double scale = 1.0 / mDeel;
  canvas.image(*sprite, 0, x + inset, y + inset, scale, scale);
}

void boxlogo::dump_fields(nlohmann::json& f) const {
  f["mAlarm1"] = mAlarm1;
  f["mDeel"] = mDeel;
}

}  // namespace tv
