/*
 * Drives the interactive vector object through its eleven-row menu and checks the object's fields,
 * the row texts and the drawn pixels. A test builds a run, chooses a row or sets fields directly,
 * feeds it keys, pad state or plain frames, and then looks at what changed. The cursor is kept as
 * a pixel height, mCursorY, equal to 16 * (row + 1), so row 1 is 32 and row 11 is 192. Input and
 * drawing take effect as frames run, so a frame must pass between a change and a check that
 * depends on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "intro/boxlogo.h"
#include "vector/cursor_vector.h"
#include "vector/object_run.h"
#include "vector/vector_fixture.h"

namespace {

using rt::Key;
using test::ObjectRun;

TEST(VectorMenu, InteractiveObjectStartsAsTheTableSays) {
  ObjectRun m;
  tv::object& o = m.o();
  EXPECT_EQ(o.mDemo, 0);
  EXPECT_EQ(o.mZoom, 20);
  EXPECT_DOUBLE_EQ(o.mAngle_Y_step, 0.7);
  EXPECT_EQ(o.mCursorY, 32);
  EXPECT_FALSE(o.sequence_running());
  EXPECT_EQ(m.run.world().count<tv::object>(), 1);
}

TEST(VectorMenu, CursorWrapsAndUpBeatsRight) {
  ObjectRun m;
  m.tap(Key::Up);
  EXPECT_EQ(m.o().mCursorY, 192);
  m.tap(Key::Down);
  EXPECT_EQ(m.o().mCursorY, 32);
  m.to_row(5);
  // Row 5 is at 96. Up moves the cursor to 80 and the perspective stays at 3, so a Right in the
  // same frame is dropped rather than applied to either row.
  m.hold({Key::Up, Key::Right}, 1);
  EXPECT_EQ(m.o().mCursorY, 80);
  EXPECT_EQ(m.o().mPerspectief, 3);
}

// One case per row behaviour: the row, how it starts, the keys and for how long, and
// what must hold after.
TEST(VectorMenu, RowActions) {
  // The keys member only refers to an array, which lives as long as the cases table because each
  // case is brace-initialised in place. A Case copied out to outlive the table would be left with
  // dangling keys.
  struct Case {
    const char* name;
    int row;
    std::function<void(tv::object&)> before;
    std::initializer_list<Key> keys;
    int frames;
    std::function<void(const tv::object&)> check;
  };
  // The numbers build on the start values: perspective 3, x speed 0.8, zoom 20. Speeds change by
  // 0.05 a frame, so 20 frames give 0.8 + 20 * 0.05 = 1.8; zoom changes by 1, so 4 frames give 24.
  // With both keys down the row decides: right wins on shape and zoom, left on type and speed.
  // Perspective runs from 0 to 8; right from 8 reaches 0, but left from 1 goes straight to 8.
  const Case cases[] = {
      {"shape right", 1, [](tv::object&) {}, {Key::Right}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mShape, 3); EXPECT_GT(o.mFlash, 0.9); }},
      {"shape left", 1, [](tv::object&) {}, {Key::Left}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mShape, 12); EXPECT_EQ(o.mShapeTransform, -1); }},
      {"shape both: right first", 1, [](tv::object&) {}, {Key::Right, Key::Left}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mShape, 3); }},
      {"shape outside the cycle stays", 1, [](tv::object& o) { o.mShape = 5; }, {Key::Right}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mShape, 5); EXPECT_EQ(o.mFlash, 0); }},
      {"shape held acts once", 1, [](tv::object&) {}, {Key::Right}, 10,
       [](const tv::object& o) { EXPECT_EQ(o.mShape, 3); }},
      {"type left from wireframe", 2, [](tv::object&) {}, {Key::Left}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mType, 2); EXPECT_GT(o.mFlash, 0.9); }},
      {"type right from filled", 2, [](tv::object& o) { o.mType = 2; }, {Key::Right}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mType, 0); }},
      {"type both: left first", 2, [](tv::object& o) { o.mType = 1; }, {Key::Left, Key::Right}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mType, 0); }},
      {"shading toggles, no flash", 3, [](tv::object&) {}, {Key::Left}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mShading, 2); EXPECT_EQ(o.mFlash, 0); }},
      {"invert toggles", 4, [](tv::object&) {}, {Key::Right}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mInvert, 1); }},
      {"perspective right from 8", 5, [](tv::object& o) { o.mPerspectief = 8; }, {Key::Right}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mPerspectief, 0); }},
      {"perspective left from 0", 5, [](tv::object& o) { o.mPerspectief = 0; }, {Key::Left}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mPerspectief, 8); }},
      {"perspective left from 1", 5, [](tv::object& o) { o.mPerspectief = 1; }, {Key::Left}, 1,
       [](const tv::object& o) { EXPECT_EQ(o.mPerspectief, 8); }},
      {"perspective held acts once", 5, [](tv::object&) {}, {Key::Right}, 5,
       [](const tv::object& o) { EXPECT_EQ(o.mPerspectief, 4); }},
      {"x speed held 20 frames", 6, [](tv::object&) {}, {Key::Right}, 20,
       [](const tv::object& o) { EXPECT_NEAR(o.mAngle_X_step, 1.8, 1e-9); }},
      {"y speed stops at -10", 7, [](tv::object& o) { o.mAngle_Y_step = -9.9; }, {Key::Left}, 10,
       [](const tv::object& o) { EXPECT_DOUBLE_EQ(o.mAngle_Y_step, -10); }},
      {"z speed stops at 10", 8, [](tv::object& o) { o.mAngle_Z_step = 9.95; }, {Key::Right}, 5,
       [](const tv::object& o) { EXPECT_DOUBLE_EQ(o.mAngle_Z_step, 10); }},
      {"speed both held: left wins", 6, [](tv::object&) {}, {Key::Left, Key::Right}, 4,
       [](const tv::object& o) { EXPECT_NEAR(o.mAngle_X_step, 0.6, 1e-9); }},
      {"zoom both held: right wins", 9, [](tv::object&) {}, {Key::Left, Key::Right}, 4,
       [](const tv::object& o) { EXPECT_EQ(o.mZoom, 24); }},
      {"zoom stops at 120", 9, [](tv::object& o) { o.mZoom = 118; }, {Key::Right}, 5,
       [](const tv::object& o) { EXPECT_EQ(o.mZoom, 120); }},
      {"zoom stops at 0", 9, [](tv::object& o) { o.mZoom = 2; }, {Key::Left}, 5,
       [](const tv::object& o) { EXPECT_EQ(o.mZoom, 0); }},
      {"reset keeps type and shape", 11,
       [](tv::object& o) {
         // These values all differ from the ones a reset gives, so the checks cannot pass by
         // chance; type and shape are changed to show that they survive.
         o.mType = 1; o.mShape = 10; o.mPerspectief = 7; o.mZoom = 90; o.mInvert = 1;
         o.mShading = 2; o.mAngle_Z_step = -3;
       },
       {Key::Left}, 1,
       [](const tv::object& o) {
         EXPECT_EQ(o.mType, 1); EXPECT_EQ(o.mShape, 10);
         EXPECT_EQ(o.mPerspectief, 3); EXPECT_EQ(o.mZoom, 20); EXPECT_EQ(o.mInvert, 0);
         EXPECT_EQ(o.mShading, 1);
         // The speeds go to 0, not back to the turning speeds the object starts with.
         EXPECT_EQ(o.mAngle_X_step, 0); EXPECT_EQ(o.mAngle_Y_step, 0); EXPECT_EQ(o.mAngle_Z_step, 0);
         EXPECT_EQ(o.mAngle_X, 0); EXPECT_EQ(o.mAngle_Y, 0); EXPECT_EQ(o.mAngle_Z, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectRun m;
    m.to_row(c.row);
    // Runs once the row is reached, so the frames spent getting there cannot alter the fields it
    // sets.
    c.before(m.o());
    m.hold(c.keys, c.frames);
    c.check(m.o());
    // No row action may move the cursor, so it must still be at the height of its row.
    EXPECT_EQ(m.o().mCursorY, 16 * (c.row + 1));
  }
}

TEST(VectorMenu, ResetObjectStandsStill) {
  ObjectRun m;
  m.to_row(11);
  m.tap(Key::Right);
  // Any speed left over would add up over these frames; even 0.05 would turn the object by 1.5.
  m.run.frames(30);
  EXPECT_EQ(m.o().mAngle_X, 0);
  EXPECT_EQ(m.o().mAngle_Y, 0);
  EXPECT_EQ(m.o().mAngle_Z, 0);
}

TEST(VectorMenu, PadHeldActsEveryFrameOnlyOnHeldRowsAndKeysAnswerOnlyTheirSchemes) {
  ObjectRun m(1);  // a pad scheme
  m.run.input().pads[0].connected = true;
  m.run.g().mGamepad[0] = 1;
  auto& pad = m.run.input().pads[0];
  // The cross held on the zoom row: every frame.
  m.to_row(9);
  // Pressed is true for the first frame only and held for all five, so the zoom goes from 20 to
  // 25.
  pad.held[11] = pad.pressed[11] = true;
  m.run.frames(1);
  pad.pressed[11] = false;
  m.run.frames(4);
  pad.held[11] = false;
  EXPECT_EQ(m.o().mZoom, 25);
  // The stick tilted right on the x-speed row: held only, never pressed.
  m.to_row(6);
  pad.axis_x = 1;
  // Ten frames of 0.05 take the x speed from 0.8 to 1.3, although the stick never reports a press.
  m.run.frames(10);
  pad.axis_x = 0;
  EXPECT_NEAR(m.o().mAngle_X_step, 1.3, 1e-9);
  // The stick on the perspective row: not a press, so nothing.
  m.to_row(5);
  pad.axis_x = 1;
  m.run.frames(5);
  pad.axis_x = 0;
  EXPECT_EQ(m.o().mPerspectief, 3);
  // The cross held on the perspective row: only the press acts.
  pad.held[11] = pad.pressed[11] = true;
  m.run.frames(1);
  pad.pressed[11] = false;
  m.run.frames(5);
  pad.held[11] = false;
  EXPECT_EQ(m.o().mPerspectief, 4);
  // Under a pad scheme the arrow keys say nothing.
  m.hold({Key::Right}, 3);
  m.tap(Key::Down);
  // Both values are as the pad left them: perspective 4, and the cursor on row 5 at 16 * 6 = 96.
  EXPECT_EQ(m.o().mPerspectief, 4);
  EXPECT_EQ(m.o().mCursorY, 96);
}

TEST(VectorMenu, RowTextsAndCursorFrame) {
  ObjectRun m;
  tv::object& o = m.o();
  o.mAngle_X_step = -0.05;
  o.mAngle_Y_step = 0.8 - 16 * 0.05;  // a hair off zero
  const char* expected[] = {"Shape=cube", "Type=wireframe", "Shading=yes", "Invert=no",
                            "Perpective=3", "X-axis=-0.05", "Y-axis=0.00", "Z-axis=0.80",
                            "Zoom=20", ">>Transform<<", ">>Reset<<"};
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(tv::menu_row_text(o, row), expected[row - 1]);
  // The frame around row 3: top, right and bottom lines, and the left one a pixel in.
  m.to_row(3);
  // The zoom changes only after the texts are read, because the zoom row expects 20.
  o.mZoom = 0;
  // The intro's first logo still stands over this corner; the object draws behind it.
  for (tv::boxlogo* b : m.run.world().each<tv::boxlogo>()) m.run.world().remove(*b);
  // The canvas holds the last frame drawn, so one more is needed to show the new row, the new zoom
  // and the removed logo.
  m.run.frames(1);
  const rt::Canvas& c = m.run.world().canvas();
  auto white = [&](int x, int y) { return test::pixel(c, x, y) == rt::kWhite; };
  // Row 3 puts the top line at y = 64; the frame is 144 wide and 16 high, so its bottom line is at
  // 80 and its right line at x = 144.
  EXPECT_TRUE(white(0, 64) && white(144, 64) && white(72, 64));
  EXPECT_TRUE(white(144, 72) && white(72, 80) && white(1, 72));
  EXPECT_FALSE(white(0, 72));
  EXPECT_FALSE(white(145, 72));
  // The way back from height to row: 192 / 16 - 1 = 11.
  EXPECT_EQ(tv::get_index_cursor(m.run.world(), 192), 11);
}

TEST(VectorMenu, LockedMenuIgnoresKeysButKeepsTurningAndActsOnAWaitingPress) {
  ObjectRun m;
  m.to_row(10);
  m.tap(Key::Right);  // cube to piramid: a 51-frame morph
  tv::object& o = m.o();
  // The morph heads for shape 5, but the object comes to rest as shape 3, as the last check shows.
  EXPECT_EQ(o.mShapeTransform, 5);
  m.run.frames(1);
  EXPECT_EQ(tv::can_change_menu(m.run.world()), 0);
  EXPECT_EQ(tv::menu_row_text(o, 1), "Shape=<transforming>");
  const double angle = o.mAngle_X;
  m.tap(Key::Down);
  m.run.frames(1);
  EXPECT_EQ(o.mCursorY, 176);
  EXPECT_GT(o.mAngle_X, angle);
  // A press on the up arrow while locked waits, then moves the cursor once.
  o.mPressed = 90;
  m.run.frames(10);
  EXPECT_EQ(o.mPressed, 90);
  ASSERT_TRUE(m.settle());
  m.run.frames(1);
  EXPECT_EQ(o.mCursorY, 160);
  EXPECT_EQ(o.mPressed, -1);
  // The waiting press was used up by its one move, so further frames must leave the cursor alone.
  m.run.frames(3);
  EXPECT_EQ(o.mCursorY, 160);
  EXPECT_EQ(o.mShape, 3);
}

TEST(VectorMenu, AnglesWrapAboveThreeFiftyNine) {
  ObjectRun m;
  tv::object& o = m.o();
  o.mAngle_X = 358.7;
  o.mAngle_X_step = 0.8;
  o.mAngle_Y = 0.2;
  o.mAngle_Y_step = -0.7;
  m.run.frames(1);
  // 358.7 + 0.8 = 359.5 loses 360 and becomes -0.5, which is not wrapped again in the same frame.
  // The other angle goes the opposite way: 0.2 - 0.7 = -0.5 gains 360.
  EXPECT_NEAR(o.mAngle_X, -0.5, 1e-9);  // 359.5 is above 359
  EXPECT_NEAR(o.mAngle_Y, 359.5, 1e-9);
}

}  // namespace

namespace {

TEST(VectorMenu, StandAloneCursorFrameShowsOnlyWhileAnObjectExists) {
  test::GameRun run;
  run.frames(31);
  run.world().create<tv::cursor_vector>(200, 10);
  run.frames(1);
  auto white = [&](int x, int y) { return test::pixel(run.world().canvas(), x, y) == rt::kWhite; };
  EXPECT_FALSE(white(272, 10));
  run.g().mController = 0;
  tv::cmd_take_over_object(run.c());
  run.frames(1);
  // The frame is the same 144 by 16 as in the menu, moved to (200, 10): right line at 344, bottom
  // line at 26.
  EXPECT_TRUE(white(272, 10));   // top line
  EXPECT_TRUE(white(344, 18));   // right line
  EXPECT_TRUE(white(201, 18));   // left line, a pixel in
  EXPECT_TRUE(white(272, 26));   // bottom line
}

}  // namespace
