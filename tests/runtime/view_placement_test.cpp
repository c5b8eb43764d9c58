#include <gtest/gtest.h>

#include "runtime/view_placement.h"

namespace {

TEST(ViewPlacement, WholeScalesWhereTheyFitLetterboxedOtherwise) {
  struct Case { int w, h; rt::ViewPlacement p; };
  const Case cases[] = {
      {640, 400, {0, 0, 640, 400}},
      {1280, 800, {0, 0, 1280, 800}},
      {1920, 1080, {320, 140, 1280, 800}},  // 2x: 3x would not fit the height
      {1000, 1000, {180, 300, 640, 400}},
      {320, 400, {0, 100, 320, 200}},       // smaller than the view: scaled down to fit
  };
  for (const auto& c : cases) {
    auto p = rt::place_view(c.w, c.h);
    EXPECT_EQ(p.x, c.p.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.p.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.w, c.p.w) << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.p.h) << c.w << "x" << c.h;
  }
}

TEST(ViewPlacement, NewWindowsKeepTheirFrameOnTheScreen) {
  struct Case { int w, h, scale; };
  const Case cases[] = {
      {1920, 1040, 2},  // a full-HD desktop less its panel
      {1440, 900, 2},
      {1366, 768, 1},   // 800 rows would push the title bar or the bottom off the screen
      {1280, 800, 1},   // exactly 2x, with no room left for the frame
      {1280, 1024, 1},  // tall enough, but the frame's sides would not fit
      {800, 600, 1},
      {0, 0, 2},        // the desktop did not say
  };
  for (const auto& c : cases) EXPECT_EQ(rt::window_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(ViewPlacement, WindowPositionsMapBackToViewPixels) {
  const auto p = rt::place_view(1920, 1080);
  double x = 0, y = 0;
  rt::window_to_view(p, 320, 140, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  rt::window_to_view(p, 320 + 1280 - 1, 140 + 800 - 1, x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 399);
  rt::window_to_view(p, 320 + 2 * 223 + 1, 140 + 2 * 56, x, y);
  EXPECT_EQ(x, 223);
  EXPECT_EQ(y, 56);
  rt::window_to_view(p, 5, 2000, x, y);  // in the letterbox: clamped to the edge
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 399);
}

}  // namespace
