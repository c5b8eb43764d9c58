#pragma once
// The intro's vector object: a rotating, morphing polyhedron that runs a timed demo or
// answers to an on-screen menu.
#include "runtime/canvas.h"
#include "runtime/instance.h"
#include "runtime/world.h"
#include "vector/shapes.h"

namespace tv {

struct Game;

class object : public rt::Instance {
 public:
  // The mode is taken from the game's c_demomode when the object is created.
  explicit object(Game& game) : game(game) {}
  const char* kind() const override { return "object"; }

  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_timer(int n) override;
  void on_pointer_pressed() override;
  void on_pointer_held() override;
  void on_pointer_released() override;
  void dump_fields(nlohmann::json& fields) const override;

  // Named handler 0.
  void flash();
  // The shrink has reached zoom 0: the logo and the scroller take the screen back.
  void end_demo();

  Game& game;

  int mDemo = 1;
  int mShape = 1;
  int mShapeTransform = -1;
  double mTransform = 0;
  int mTimelineRunning = 0;
  int mType = 0;
  int mShading = 1;
  int mInvert = 0;
  int mPerspectief = 3;
  int mZoom = 0;  // tenths of a pixel per model unit
  double mAngle_X = 0, mAngle_Y = 0, mAngle_Z = 0;
  double mAngle_X_step = 0, mAngle_Y_step = 0, mAngle_Z_step = 0;
  double mStepAngle = 0.05;
  int mCursorY = 32;
  int mPressed = -1;
  int mCheck = -1;
  double mFlash = 0;
  rt::Rgb mFlashcolor = rt::kWhite;

  int mAlarm0 = 1;
  double mAlarm0_step = 0.02;
  int mAlarm1 = 1;
  double mAlarm1_step = 0.1;
  int mAlarm2_step = 1;
  int mAlarm3_step = 1;
  int mAlarm4_step = 1;

  ShapeTable shapes;
};

// True while a vector object lives on the screen.
bool vector_object_exists(const rt::World& world);

}  // namespace tv
