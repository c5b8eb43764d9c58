#include "vector/object.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "input/touch_buttons.h"
#include "state/controller_state.h"
#include "vector/menu.h"
#include "vector/morph.h"
#include "vector/render.h"

namespace tv {
namespace {

constexpr int kGrowSmallLimit = 18;
constexpr int kGrowCloseLimit = 80;
constexpr int kRemoveAfterEnd = 60;
constexpr int kBehindEverything = 1000;

enum class Arrow { Up, Down, Left, Right };

// Whether the pointer lies within that arrow button of the demo pad.
bool over(const rt::World& w, Arrow arrow) {
  const double px = w.mouse_x(), py = w.mouse_y();
  switch (arrow) {
    case Arrow::Up: return w.at<up_demo>(px, py) != nullptr;
    case Arrow::Down: return w.at<down_demo>(px, py) != nullptr;
    case Arrow::Left: return w.at<left_demo>(px, py) != nullptr;
    case Arrow::Right: return w.at<right_demo>(px, py) != nullptr;
  }
  return false;
}

// Angles stay within a turn: above 359 (not 360) a turn is taken off, below 0 one is added.
double wrap_angle(double a) {
  if (a > 359) return a - 360;
  if (a < 0) return a + 360;
  return a;
}

// A value that counts down in tenths, kept on the tenths so ten steps from 1 reach 0.
double tenths_down(double v, double step) { return std::round((v - step) * 1e6) / 1e6; }

// Colours are kept as 0xRRGGBB for the canvas; the game's own stored form, which the dump
// shows, puts red in the low byte (0xBBGGRR): red is 255, blue 16711680.
rt::Rgb stored_colour(rt::Rgb c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

bool vector_object_exists(const rt::World& world) { return world.exists<object>(); }

void object::on_create() {
  // Behind everything else on the intro: up close the shape fills the view, and the
  // buttons, the demo pad, the logo and the letters must stay in sight over it.
  depth = kBehindEverything;
  mDemo = game.g.c_demomode;
  mCursorY = kMenuFirstY;
  mTimelineRunning = 0;
  x = 320;
  y = 200;
  mPressed = -1;
  mCheck = -1;
  mFlashcolor = rt::kWhite;
  if (mDemo == 0 && game.g.mController == 5) show_gamepad_demo(world(), 1);

  mStepAngle = 0.05;
  mAlarm0 = 1;
  mAlarm0_step = 0.02;
  mAlarm1 = 1;
  mAlarm1_step = 0.1;
  mAlarm2_step = mAlarm3_step = mAlarm4_step = 1;
  mShape = 1;
  mShapeTransform = -1;
  mPerspectief = 3;
  mZoom = 0;
  mType = 0;
  mInvert = 0;
  mShading = 1;
  mAngle_X_step = mAngle_Y_step = mAngle_Z_step = 0;
  if (mDemo == 0) {
    mZoom = 20;
    mAngle_X_step = 0.8;
    mAngle_Y_step = 0.7;
    mAngle_Z_step = 0.8;
  }
  define_all_shapes(shapes);
  mAngle_X = mAngle_Y = mAngle_Z = 0;
  mTransform = 0;
  mFlash = 0;
  if (mDemo == 1) play(demo_sequence(*this));
}

void object::play(std::vector<rt::Moment> moments) {
  std::stable_sort(moments.begin(), moments.end(),
                   [](const rt::Moment& a, const rt::Moment& b) { return a.frame < b.frame; });
  stop_sequence();
  std::vector<rt::Moment> later;
  std::vector<rt::Moment> now;
  for (rt::Moment& m : moments) {
    if (m.frame <= 0) {
      now.push_back(std::move(m));
    } else {
      // The engine counts a sequence's frame 0 on the frame after it starts.
      m.frame -= 1;
      later.push_back(std::move(m));
    }
  }
  start_sequence(std::move(later));
  for (rt::Moment& m : now) {
    if (m.act) m.act();
  }
}

void object::flash() {
  mFlash = 1;
  timer[1] = mAlarm1;
}

void object::on_step() {
  menu_step(*this);
  // The object keeps turning while the menu is locked and in the demo.
  mAngle_X = wrap_angle(mAngle_X + mAngle_X_step);
  mAngle_Y = wrap_angle(mAngle_Y + mAngle_Y_step);
  mAngle_Z = wrap_angle(mAngle_Z + mAngle_Z_step);
}

void object::on_draw(rt::Canvas& canvas) {
  draw_vector_shape(*this, canvas);
  if (mDemo == 0) draw_menu(*this, canvas);
}

void object::on_timer(int n) {
  switch (n) {
    case 0:
      morph_timer(*this);
      break;
    case 1:
      mFlash = tenths_down(mFlash, mAlarm1_step);
      if (mFlash < 0) mFlash = 0;
      else timer[1] = mAlarm1;
      break;
    case 2:
    case 3: {
      const int limit = n == 2 ? kGrowSmallLimit : kGrowCloseLimit;
      const int step = n == 2 ? mAlarm2_step : mAlarm3_step;
      mZoom += step;
      if (mZoom > limit) mZoom = limit;
      else timer[n] = step;
      break;
    }
    case 4:
      mZoom -= mAlarm4_step;
      if (mZoom <= 0) {
        mZoom = 0;
        end_demo();
      } else {
        timer[4] = mAlarm4_step;
      }
      break;
    case 5:
      world().remove(*this);
      break;
    default:
      break;
  }
}

void object::end_demo() {
  flash();
  Globals& g = game.g;
  g.g_showlogo = 2;
  ControllerState& c = ctl(world());
  if (c.requests.draw_logo) c.requests.draw_logo(world());
  c.timer[2] = kLogoRepeatFrames;
  g.g_scrollertext = 1;
  g.mSinusX = 0;
  c.timer[1] = kScrollerStartFrames;
  timer[5] = kRemoveAfterEnd;
}

void object::on_pointer_pressed() {
  if (mDemo != 0) return;
  const rt::World& w = world();
  const int r = get_index_cursor(w, mCursorY);
  if ((r >= 1 && r <= 5) || r == 10 || r == 11) {
    if (over(w, Arrow::Left)) mPressed = 180;
    else if (over(w, Arrow::Right)) mPressed = 0;
  }
  if (over(w, Arrow::Up)) mPressed = 90;
  else if (over(w, Arrow::Down)) mPressed = 270;
}

void object::on_pointer_held() {
  if (mDemo != 0) return;
  const rt::World& w = world();
  const int r = get_index_cursor(w, mCursorY);
  if (r < 6 || r > 9) return;
  if (over(w, Arrow::Left)) mCheck = 180;
  else if (over(w, Arrow::Right)) mCheck = 0;
}

void object::on_pointer_released() {
  if (mDemo != 0) return;
  mCheck = -1;
}

void object::dump_fields(nlohmann::json& f) const {
  f["mDemo"] = mDemo;
  f["mShape"] = mShape;
  f["mShapeTransform"] = mShapeTransform;
  f["mTransform"] = mTransform;
  f["mTimelineRunning"] = mTimelineRunning;
  f["mType"] = mType;
  f["mShading"] = mShading;
  f["mInvert"] = mInvert;
  f["mPerspectief"] = mPerspectief;
  f["mZoom"] = mZoom;
  f["mAngle_X"] = mAngle_X;
  f["mAngle_Y"] = mAngle_Y;
  f["mAngle_Z"] = mAngle_Z;
  f["mAngle_X_step"] = mAngle_X_step;
  f["mAngle_Y_step"] = mAngle_Y_step;
  f["mAngle_Z_step"] = mAngle_Z_step;
  f["mCursorY"] = mCursorY;
  f["mPressed"] = mPressed;
  f["mCheck"] = mCheck;
  f["mFlash"] = mFlash;
  f["mFlashcolor"] = stored_colour(mFlashcolor);
  f["mStepAngle"] = mStepAngle;
  f["mAlarm0"] = mAlarm0;
  f["mAlarm0_step"] = mAlarm0_step;
  f["mAlarm1"] = mAlarm1;
  f["mAlarm1_step"] = mAlarm1_step;
  f["mAlarm2_step"] = mAlarm2_step;
  f["mAlarm3_step"] = mAlarm3_step;
  f["mAlarm4_step"] = mAlarm4_step;

  // The shape table, slot by slot from slot 1; within a slot, vertices and faces from 1.
  const auto from_one = [](const auto& v) {
    return nlohmann::json(std::vector(v.begin() + 1, v.end()));
  };
  nlohmann::json name, npoints, px, py, pz, nplane, plane, colour;
  for (int slot = 1; slot <= kShapeSlots; ++slot) {
    const Shape& s = shapes[slot];
    name.push_back(s.mName);
    npoints.push_back(s.mNPoints);
    px.push_back(from_one(s.mPointX));
    py.push_back(from_one(s.mPointY));
    pz.push_back(from_one(s.mPointZ));
    nplane.push_back(s.mNPlane);
    plane.push_back(from_one(s.mPlane));
    nlohmann::json c = nlohmann::json::array();
    for (std::size_t k = 1; k < s.mPlaneColor.size(); ++k) c.push_back(stored_colour(s.mPlaneColor[k]));
    colour.push_back(std::move(c));
  }
  f["mName"] = std::move(name);
  f["mNPoints"] = std::move(npoints);
  f["mPointX"] = std::move(px);
  f["mPointY"] = std::move(py);
  f["mPointZ"] = std::move(pz);
  f["mNPlane"] = std::move(nplane);
  f["mPlane"] = std::move(plane);
  f["mPlaneColor"] = std::move(colour);
}

}  // namespace tv
