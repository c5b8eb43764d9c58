#include <gtest/gtest.h>

#include <vector>

#include "vector/morph.h"
#include "vector/object_run.h"
#include "vector/render.h"
#include "vector/vector_fixture.h"

namespace {

using rt::Key;
using test::ObjectRun;

TEST(VectorMorph, FiftyStepsThenCompletionOnTheFiftyFirstFrame) {
  ObjectRun m;
  m.to_row(10);
  m.tap(Key::Right);  // the frame that starts the morph: cube to piramid(cube)
  tv::object& o = m.o();
  EXPECT_EQ(o.mTransform, 0);
  for (int k = 1; k <= 50; ++k) {
    m.run.frames(1);
    ASSERT_EQ(o.mShapeTransform, 5) << k;
    ASSERT_NEAR(o.mTransform, 0.02 * k, 1e-9) << k;
    ASSERT_EQ(o.mShape, 1);
  }
  m.run.frames(1);
  EXPECT_EQ(o.mShape, 3);
  EXPECT_EQ(o.mShapeTransform, -1);
  EXPECT_EQ(o.mTransform, 0);
  EXPECT_EQ(o.timer[0], -1);
}

TEST(VectorMorph, CompletionTableByMode) {
  struct Case { int demo, shape, target, ends; };
  const Case cases[] = {
      {1, 12, 1, 2}, {0, 12, 1, 1}, {0, 5, 1, 2}, {1, 5, 1, 2}, {0, 9, 2, 1},
      {1, 11, 4, 6}, {0, 1, 5, 3}, {1, 10, 6, 5}, {0, 9, 8, 7}, {1, 2, 9, 9},
      {0, 6, 10, 10}, {1, 4, 11, 11}, {0, 1, 12, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tv::completed_shape(c.demo, c.shape, c.target), c.ends)
        << c.demo << " " << c.shape << " -> " << c.target;
  }
}

// Runs one Transform and watches it: the menu locks, no morph is retargeted or has its
// source swapped mid-way, and it ends on a shape of the cycle.
int transform_once(ObjectRun& m, Key direction) {
  tv::object& o = m.o();
  m.to_row(10);
  m.tap(direction);
  int target = o.mShapeTransform;
  bool locked_seen = false;
  for (int i = 0; i < 1000 && !(tv::can_change_menu(o) && o.mShapeTransform == -1); ++i) {
    const int shape = o.mShape;
    const double factor = o.mTransform;
    m.run.frames(1);
    locked_seen = locked_seen || !tv::can_change_menu(o);
    if (o.mShapeTransform != -1 && target != -1 && factor > 0) {
      EXPECT_EQ(o.mShapeTransform, target) << "retargeted mid-way";
      EXPECT_EQ(o.mShape, shape) << "source swapped mid-way";
    }
    if (o.mShapeTransform != -1 && !tv::can_change_menu(o)) {
      EXPECT_EQ(tv::menu_row_text(o, 1), "Shape=<transforming>");
    }
    target = o.mShapeTransform;
  }
  EXPECT_TRUE(locked_seen);
  EXPECT_TRUE(tv::can_change_menu(o));
  return o.mShape;
}

TEST(VectorMorph, SevenTransformsEachWayGoRoundTheRing) {
  ObjectRun m;
  m.o().mType = 2;
  std::vector<int> forward;
  for (int i = 0; i < 7; ++i) forward.push_back(transform_once(m, Key::Right));
  EXPECT_EQ(forward, (std::vector<int>{3, 11, 10, 7, 9, 12, 1}));
  std::vector<int> backward;
  for (int i = 0; i < 7; ++i) backward.push_back(transform_once(m, Key::Left));
  EXPECT_EQ(backward, (std::vector<int>{12, 9, 7, 10, 11, 3, 1}));
}

// Cube to red cube moves nothing: filled, the colours fade to red; as outlines nothing
// changes. Half-way from 24plane to 12plane(24plane) an axis vertex is at 92.5.
TEST(VectorMorph, WhatAMorphShowsHalfWay) {
  test::Probe filled(2, 0, 10);
  filled.o.mShapeTransform = 12;
  filled.o.mTransform = 0.5;
  EXPECT_EQ(test::pixel(filled.draw(), 320, 200), 0xFF0000u);  // face 1 is red in both
  filled.o.mAngle_X = 270;  // face 3, green in the cube (the top), faces the viewer
  const rt::Rgb half = test::pixel(filled.draw(), 320, 200);
  EXPECT_EQ(half, tv::interpolate_color(0x008000, 0xFF0000, 0.5));
  test::Probe outline(0, 3, 10), still(0, 3, 10);
  outline.o.mShapeTransform = 12;
  outline.o.mTransform = 0.5;
  outline.draw();
  still.draw();
  EXPECT_EQ(outline.canvas.pixels().rgba, still.canvas.pixels().rgba);

  const tv::Shape& a = filled.o.shapes[9];
  const tv::Shape& b = filled.o.shapes[8];
  const tv::Point3 p{double(a.mPointX[9]), double(a.mPointY[9]), double(a.mPointZ[9])};
  const tv::Point3 q{double(b.mPointX[9]), double(b.mPointY[9]), double(b.mPointZ[9])};
  EXPECT_DOUBLE_EQ(tv::transform(p, q, "x", 0.5), 92.5);
}

}  // namespace
