#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "input/touch_buttons.h"
#include "intro/boxlogo.h"
#include "intro/letter.h"
#include "intro/sinusscroller.h"
#include "shell/commands.h"
#include "shell/screen_texts.h"
#include "support/game_run.h"
#include "vector/menu.h"
#include "vector/object.h"

namespace {

using rt::Key;

// The intro past its input lock with a demo object on screen, as the scroller brings it.
struct DemoRun {
  test::GameRun run;
  DemoRun() {
    run.frames(31);
    tv::cmd_demo_object(run.c());
    run.frames(1);
  }
  rt::World& w() { return run.world(); }
  tv::object* o() { return w().first<tv::object>(); }
  void press(double x, double y) {
    run.input().pointer_x = x;
    run.input().pointer_y = y;
    run.input().pointer_pressed = run.input().pointer_held = true;
    run.frames(1);
  }
  void release() {
    run.input().pointer_held = false;
    run.input().pointer_released = true;
    run.frames(1);
  }
};

TEST(VectorIntro, ConfirmTakesOverThenResets) {
  DemoRun d;
  ASSERT_TRUE(d.o());
  EXPECT_EQ(d.o()->mDemo, 1);
  EXPECT_TRUE(d.o()->sequence_running());
  d.run.tap(Key::Return);
  ASSERT_EQ(d.w().count<tv::object>(), 1);
  EXPECT_EQ(d.o()->mDemo, 0);
  EXPECT_FALSE(d.o()->sequence_running());
  EXPECT_EQ(d.run.g().c_demomode, 0);
  EXPECT_EQ(d.w().screen(), "intro");
  EXPECT_EQ(d.w().count<tv::up_demo>(), 0);  // keyboard: no demo pad
  d.run.tap(Key::Return);
  EXPECT_EQ(d.w().count<tv::object>(), 0);
  EXPECT_EQ(d.w().screen(), "intro");
  EXPECT_EQ(d.run.g().c_demomode, 1);
  EXPECT_EQ(d.run.g().g_showlogo, 1);
  EXPECT_EQ(d.run.c().timer[1], 300);
  // With no object the confirm opens the index again.
  d.run.tap(Key::Return);
  d.run.frames(1);
  EXPECT_EQ(d.w().screen(), "index");
}

TEST(VectorIntro, BackResetsWhileAnObjectIsOut) {
  DemoRun d;
  d.run.frames(5 * 8);  // some letters on the way
  d.w().create<tv::sinusscroller>(0, 0);
  d.run.frames(20);
  ASSERT_GT(d.w().count<tv::letter>(), 0);
  d.run.tap(Key::Escape);
  EXPECT_FALSE(d.w().ended());
  EXPECT_EQ(d.w().count<tv::object>(), 0);
  EXPECT_EQ(d.w().count<tv::sinusscroller>(), 0);
  EXPECT_EQ(d.w().count<tv::letter>(), 0);
  d.run.tap(Key::Escape);
  EXPECT_TRUE(d.w().ended());
}

TEST(VectorIntro, CreditsHideWhileAnObjectIsOut) {
  test::GameRun run;
  run.frames(31);
  EXPECT_FALSE(tv::intro_texts(run.c()).empty());
  tv::cmd_demo_object(run.c());
  EXPECT_TRUE(tv::intro_texts(run.c()).empty());
}

// Under touch: the press that takes over brings up the demo pad; the arrows steer; a press
// in the pad's margin does nothing; one elsewhere resets the intro and takes the pad down.
TEST(VectorIntro, PointerTakesOverSteersAndResets) {
  DemoRun d;
  d.press(100, 100);
  d.release();
  ASSERT_TRUE(d.o());
  EXPECT_EQ(d.o()->mDemo, 0);
  EXPECT_EQ(d.run.g().mController, 5);
  EXPECT_EQ(d.w().count<tv::right_demo>(), 1);
  EXPECT_EQ(d.w().count<tv::object>(), 1);

  // Down arrow: the cursor moves to row 2; right arrow: the type changes, once.
  d.press(tv::kDemoDownAt.x + 5, tv::kDemoDownAt.y + 5);
  d.release();
  EXPECT_EQ(d.o()->mCursorY, 48);
  d.press(tv::kDemoRightAt.x + 5, tv::kDemoRightAt.y + 5);
  d.run.frames(5);
  d.release();
  EXPECT_EQ(d.o()->mType, 1);

  // On the zoom row the held arrow acts every frame, and stops with the release.
  d.o()->mCursorY = 160;
  d.press(tv::kDemoRightAt.x + 5, tv::kDemoRightAt.y + 5);  // the press frame holds too
  d.run.frames(9);
  d.release();
  EXPECT_EQ(d.o()->mZoom, 30);
  EXPECT_EQ(d.o()->mCheck, -1);
  d.run.frames(5);
  EXPECT_EQ(d.o()->mZoom, 30);

  // In the pad's margin but on no arrow: nothing.
  d.press(500, 230);
  d.release();
  EXPECT_EQ(d.w().count<tv::object>(), 1);
  // Elsewhere: the intro starts over and the pad goes.
  d.press(300, 100);
  d.release();
  EXPECT_EQ(d.w().count<tv::object>(), 0);
  EXPECT_EQ(d.w().count<tv::right_demo>(), 0);
  EXPECT_EQ(d.w().screen(), "intro");
}

TEST(VectorIntro, ArrowPressedDuringAMorphActsOnceItEnds) {
  DemoRun d;
  d.press(100, 100);
  d.release();
  tv::object& o = *d.o();
  o.mCursorY = 176;  // Transform
  d.press(tv::kDemoRightAt.x + 5, tv::kDemoRightAt.y + 5);
  d.release();
  ASSERT_EQ(o.mShapeTransform, 5);
  // While it morphs, a press on the up arrow waits.
  d.press(tv::kDemoUpAt.x + 5, tv::kDemoUpAt.y + 5);
  d.release();
  EXPECT_EQ(o.mCursorY, 176);
  EXPECT_EQ(o.mPressed, 90);
  for (int i = 0; i < 60 && !tv::can_change_menu(o); ++i) d.run.frames(1);
  d.run.frames(1);
  EXPECT_EQ(o.mShape, 3);
  EXPECT_EQ(o.mCursorY, 160);
  EXPECT_EQ(o.mPressed, -1);
}

TEST(VectorIntro, DemoPointerHandlersDoNothing) {
  DemoRun d;
  tv::object& o = *d.o();
  const int cursor = o.mCursorY;
  o.on_pointer_pressed();
  o.on_pointer_held();
  EXPECT_EQ(o.mPressed, -1);
  EXPECT_EQ(o.mCheck, -1);
  EXPECT_EQ(o.mCursorY, cursor);
}

}  // namespace

namespace {

TEST(VectorIntro, DemoTimersGrowFadeAndEnd) {
  DemoRun d;
  tv::object& o = *d.o();
  // Moment 0 acted in the creation: flash at full strength, growing from zoom 0.
  EXPECT_EQ(o.mZoom, 1);  // one frame of growth so far
  std::vector<double> flash;
  for (int i = 0; i < 17; ++i) {
    flash.push_back(o.mFlash);
    d.run.frames(1);
  }
  EXPECT_EQ(o.mZoom, 18);
  d.run.frames(5);
  EXPECT_EQ(o.mZoom, 18);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(flash[k], 0.9 - 0.1 * k, 1e-9) << k;
  EXPECT_EQ(flash[10], 0);

  // The shrink's last step ends the demo.
  o.stop_sequence();
  o.mZoom = 2;
  o.timer[4] = 1;
  d.run.g().mSinusX = 100;
  d.run.g().g_scrollertext = 2;
  d.run.frames(1);
  EXPECT_EQ(o.mZoom, 1);
  const int boxes_before = d.w().count<tv::boxlogo>();
  d.run.frames(1);
  EXPECT_EQ(o.mZoom, 0);
  EXPECT_EQ(o.mFlash, 1);
  EXPECT_EQ(d.run.g().g_showlogo, 2);
  EXPECT_GT(d.w().count<tv::boxlogo>(), boxes_before);
  EXPECT_EQ(d.run.c().timer[2], 750);
  EXPECT_EQ(d.run.c().timer[1], 300);
  EXPECT_EQ(d.run.g().g_scrollertext, 1);
  EXPECT_EQ(d.run.g().mSinusX, 0);
  d.run.frames(59);
  EXPECT_EQ(d.w().count<tv::object>(), 1);
  d.run.frames(1);
  EXPECT_EQ(d.w().count<tv::object>(), 0);
}

}  // namespace

namespace {

// The state dump names the object's fixed values and its shape table, with colours in
// the game's stored form (red in the low byte), so red is 255 and aqua 16776960.
TEST(VectorIntro, DumpShowsFixedValuesAndTheShapeTableInStoredColours) {
  DemoRun d;
  d.o()->mFlashcolor = 0xFF0000;
  const nlohmann::json state = tv::dump_state(d.w(), d.run.game);
  const nlohmann::json* fields = nullptr;
  for (const auto& i : state["instances"]) {
    if (i["kind"] == "object") fields = &i["fields"];
  }
  ASSERT_TRUE(fields);
  const nlohmann::json& f = *fields;
  EXPECT_EQ(f["mFlashcolor"], 255);
  EXPECT_EQ(f["mStepAngle"], 0.05);
  EXPECT_EQ(f["mAlarm0"], 1);
  EXPECT_EQ(f["mAlarm0_step"], 0.02);
  EXPECT_EQ(f["mAlarm1_step"], 0.1);
  EXPECT_EQ(f["mAlarm4_step"], 1);
  ASSERT_EQ(f["mName"].size(), 12u);
  EXPECT_EQ(f["mName"][0], "cube");
  EXPECT_EQ(f["mName"][11], "red cube");
  EXPECT_EQ(f["mNPoints"][8], 14);
  EXPECT_EQ(f["mNPlane"][8], 24);
  EXPECT_EQ(f["mPointX"][0], nlohmann::json({-50, 50, 50, -50, -50, 50, 50, -50}));
  EXPECT_EQ(f["mPointX"][8][8], 85);  // vertex 9 of the 24plane: (a, 0, 0), a = 85
  EXPECT_EQ(f["mPointZ"][8][8], 0);
  EXPECT_EQ(f["mPlane"][3][0], "05|04|03|02|01");
  EXPECT_EQ(f["mPlaneColor"][0], nlohmann::json({255, 16776960, 32768, 65535, 16711680, 8388736}));
}

}  // namespace
