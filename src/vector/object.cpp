#include "vector/object.h"

#include <nlohmann/json.hpp>

#include "shell/controller.h"

namespace tv {

bool vector_object_exists(const rt::World& world) { return world.exists<object>(); }

void object::on_create() {
  mDemo = game.g.c_demomode;
  mCursorY = 32;
  mTimelineRunning = 0;
  x = 320;
  y = 200;
  mPressed = -1;
  mCheck = -1;
  mFlashcolor = rt::kWhite;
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
}

void object::on_step() {}
void object::on_draw(rt::Canvas&) {}
void object::on_timer(int) {}
void object::on_pointer_pressed() {}
void object::on_pointer_held() {}
void object::on_pointer_released() {}
void object::flash() {}

void object::dump_fields(nlohmann::json& fields) const {
  fields["mDemo"] = mDemo;
  fields["mShape"] = mShape;
  fields["mZoom"] = mZoom;
}

}  // namespace tv
