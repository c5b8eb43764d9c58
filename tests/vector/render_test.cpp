#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "vector/vector_fixture.h"
#include "vector/render.h"

namespace {

using test::lit;
using test::pixel;
using test::Probe;
using tv::Point2;
using tv::Point3;

TEST(VectorRender, CubeAtRestFilledIsARedSquareOfOneHundredPixels) {
  Probe p(2, 0, 10);
  const auto& c = p.draw();
  const auto l = lit(c);
  // Pixel centres inside [270, 370) in both directions: exactly 100 by 100.
  EXPECT_EQ(l.count, 100 * 100);
  EXPECT_EQ(l.min_x, 270);
  EXPECT_EQ(l.max_x, 369);
  EXPECT_EQ(l.min_y, 150);
  EXPECT_EQ(l.max_y, 249);
  EXPECT_EQ(pixel(c, 320, 200), 0xFF0000u);
  EXPECT_EQ(pixel(c, 270, 150), 0xFF0000u);
  EXPECT_EQ(pixel(c, 369, 249), 0xFF0000u);
}

TEST(VectorRender, PerspectiveThreeWidensTheNearFaceAndDropsTheSides) {
  Probe p(2, 3, 10);
  const auto l = lit(p.draw());
  EXPECT_EQ(l.width(), 115);
  EXPECT_EQ(l.height(), 115);
  EXPECT_EQ(l.count, 115 * 115);  // nothing of the sides shows around the square
  EXPECT_EQ(pixel(p.canvas, 320, 200), 0xFF0000u);
}

TEST(VectorRender, HalfFlashInWhiteCoversTheWholeViewOverTheShape) {
  Probe p(2, 0, 10);
  p.o.mFlash = 0.5;
  const auto& c = p.draw();
  const rt::Rgb over_red = pixel(c, 320, 200);
  const rt::Rgb over_black = pixel(c, 5, 395);
  EXPECT_EQ(over_red >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>((over_red >> 8) & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>(over_black & 0xFF), 128, 1);
  EXPECT_EQ(over_black, pixel(c, 639, 0));
}

TEST(VectorRender, ZoomZeroDrawsNothingInAnyType) {
  for (int type : {0, 1, 2}) {
    Probe p(type, 3, 0);
    p.o.mAngle_X = 30;
    p.o.mAngle_Y = 40;
    EXPECT_EQ(lit(p.draw()).count, 0) << "type " << type;
  }
}

// At rest with no perspective the near and far squares coincide; turned a little, the
// wireframe shows both squares and the four edges joining them, the wire type only the
// outlines of the faces that turn toward the viewer.
TEST(VectorRender, WireframeShowsHiddenEdgesAndWireDropsThem) {
  Probe wireframe(0, 3, 10);
  Probe wire(1, 3, 10);
  for (Probe* p : {&wireframe, &wire}) {
    p->o.mAngle_X = 20;
    p->o.mAngle_Y = 30;
  }
  const auto frame = lit(wireframe.draw());
  const auto outline = lit(wire.draw());
  EXPECT_GT(frame.count, outline.count);
  // Every pixel of the wire picture is also in the wireframe one, all of it red.
  for (int y = 0; y < rt::kViewHeight; ++y) {
    for (int x = 0; x < rt::kViewWidth; ++x) {
      const rt::Rgb w = pixel(wire.canvas, x, y);
      if (w) {
        EXPECT_EQ(w, 0xFF0000u);
        EXPECT_EQ(pixel(wireframe.canvas, x, y), 0xFF0000u);
      }
      const rt::Rgb f = pixel(wireframe.canvas, x, y);
      EXPECT_TRUE(f == 0 || f == 0xFF0000u);
    }
  }
}

// Twelve edges of the cube in wireframe at rest under perspective: the near square, the
// far (smaller) square, and the four diagonals joining their corners.
TEST(VectorRender, WireframeAtRestShowsAllTwelveEdges) {
  Probe p(0, 3, 10);
  const auto& c = p.draw();
  // Near square 115 wide: top edge at y = 200 - 57.5; far square 85 wide at y = 200 - 42.5.
  EXPECT_EQ(pixel(c, 320, 143), 0xFF0000u);  // near top edge
  EXPECT_EQ(pixel(c, 320, 158), 0xFF0000u);  // far top edge, hidden in the wire type
  // A joining edge runs from (262.5, 142.5) to (277.5, 157.5): its middle is lit.
  EXPECT_EQ(pixel(c, 270, 150), 0xFF0000u);
  Probe wire(1, 3, 10);
  const auto& w = wire.draw();
  EXPECT_EQ(pixel(w, 320, 143), 0xFF0000u);
  EXPECT_EQ(pixel(w, 320, 158), 0u);
  EXPECT_EQ(pixel(w, 270, 150), 0u);
}

TEST(VectorRender, DeterminantSignEdgeOnAndCollapsedFaces) {
  const std::array<Point2, 4> toward = {{{270, 150}, {270, 250}, {370, 250}, {370, 150}}};
  EXPECT_GT(tv::Determinant(toward), 0);
  const std::array<Point2, 4> away = {{{270, 150}, {370, 150}, {370, 250}, {270, 250}}};
  EXPECT_LT(tv::Determinant(away), 0);
  // Seen edge-on: the corners lie on one line.
  const std::array<Point2, 4> edge_on = {{{270, 150}, {320, 150}, {370, 150}, {320, 150}}};
  EXPECT_EQ(tv::Determinant(edge_on), 0);
  // A doubled first corner: the triple (2, 3, 4) is used.
  const std::array<Point2, 4> doubled = {{{0, 0}, {0, 0}, {0, 10}, {10, 10}}};
  EXPECT_GT(tv::Determinant(doubled), 0);
  // All corners in one point: no triple qualifies.
  const std::array<Point2, 3> point = {{{5, 5}, {5, 5}, {5, 5}}};
  EXPECT_EQ(tv::Determinant(point), 0);
  // A five-corner face whose first three corners coincide in pairs wraps round to (4, 5, 1).
  const std::array<Point2, 5> wrap = {{{0, 0}, {0, 0}, {0, 0}, {0, 10}, {10, 10}}};
  EXPECT_EQ(tv::Determinant(wrap), (0 - 0) * (10 - 10) - (10 - 0) * (0 - 10));
}

TEST(VectorRender, InvertDrawsTheFarFacesNeverDarkerThanFourTenths) {
  Probe p(2, 0, 10);
  p.o.mInvert = 1;
  // At rest the far face (purple, z = -50) turns away: its inward normal faces the viewer.
  const auto& c = p.draw();
  EXPECT_EQ(pixel(c, 320, 200), 0x800080u);
  // Turned so the far face is seen at a slant, the inside is shaded, but at least 0.4.
  Probe slant(2, 0, 10);
  slant.o.mInvert = 1;
  slant.o.mAngle_Y = 80;
  slant.draw();
  int darkest = 255;
  for (int y = 0; y < rt::kViewHeight; ++y) {
    for (int x = 0; x < rt::kViewWidth; ++x) {
      const rt::Rgb v = pixel(slant.canvas, x, y);
      if (v == 0) continue;
      const int brightest_channel = std::max({int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF)});
      darkest = std::min(darkest, brightest_channel);
    }
  }
  // The brightest channel of any face colour is at least 128 (green, purple); 0.4 of it
  // rounds to 51.
  EXPECT_GE(darkest, 51);
}

TEST(VectorRender, AngleIsTheCosineToTheViewerAndZeroWithoutANormal) {
  const std::array<Point3, 3> square_on = {{{-50, -50, 50}, {-50, 50, 50}, {50, 50, 50}}};
  EXPECT_DOUBLE_EQ(tv::Angle(square_on), 1);
  const std::array<Point3, 3> reversed = {{{50, 50, 50}, {-50, 50, 50}, {-50, -50, 50}}};
  EXPECT_DOUBLE_EQ(tv::Angle(reversed), -1);
  const std::array<Point3, 3> edge_on = {{{0, 0, 0}, {0, 10, 0}, {0, 10, 10}}};
  EXPECT_DOUBLE_EQ(tv::Angle(edge_on), 0);
  const std::array<Point3, 3> line = {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}};
  EXPECT_DOUBLE_EQ(tv::Angle(line), 0);
  // Points that differ only in z are distinct in 3D.
  const std::array<Point3, 4> z_apart = {{{0, 0, 0}, {0, 0, 5}, {10, 0, 0}, {0, 10, 0}}};
  EXPECT_DOUBLE_EQ(tv::Angle(z_apart), 0);  // (1,2,3) lies in the plane y = 0: edge-on
}

TEST(VectorRender, ColourBlendAndShadeRoundToWholeChannels) {
  EXPECT_EQ(tv::interpolate_color(0xFF0000, 0x0000FF, 0), 0xFF0000u);
  EXPECT_EQ(tv::interpolate_color(0xFF0000, 0x0000FF, 1), 0x0000FFu);
  EXPECT_EQ(tv::interpolate_color(0xFF0000, 0x0000FF, 0.5), 0x800080u);  // 127.5 -> 128
  EXPECT_EQ(tv::interpolate_color(0x00FFFF, 0xFF0000, 0.5), 0x808080u);
  EXPECT_EQ(tv::adjust_color(0x123456, 1), 0x123456u);
  EXPECT_EQ(tv::adjust_color(0xFF8000, 0.5), 0x804000u);
  EXPECT_EQ(tv::adjust_color(0xFFFFFF, 0), 0u);
  EXPECT_EQ(tv::adjust_color(0xFFFFFF, -0.3), 0u);  // below 0 is black, not a wrap
}

TEST(VectorRender, PerspectiveAndTransformHelpers) {
  EXPECT_DOUBLE_EQ(tv::Perspective(0.003, 50), 1.15);
  EXPECT_DOUBLE_EQ(tv::Perspective(0.003, -50), 0.85);
  EXPECT_DOUBLE_EQ(tv::Perspective(0.008, -200), 0.1);
  const Point3 a{0, 10, -20}, b{100, 30, 20};
  EXPECT_DOUBLE_EQ(tv::transform(a, b, "x", 0.25), 25);
  EXPECT_DOUBLE_EQ(tv::transform(a, b, "y", 0.5), 20);
  EXPECT_DOUBLE_EQ(tv::transform(a, b, "z", 1), 20);
}

TEST(VectorRender, TriangleWithCoincidingCornersDrawsNothing) {
  rt::Canvas c;
  c.clear(0);
  tv::draw_3hoek(c, {10, 10}, {10, 10}, {50, 60}, 0xFFFFFF, true);
  tv::draw_3hoek(c, {10, 10}, {80, 10}, {10, 10}, 0xFFFFFF, false);
  EXPECT_EQ(lit(c).count, 0);
  // The outline of a four-corner face is drawn without that test.
  tv::draw_4hoek(c, {10, 10}, {10, 10}, {50, 10}, {50, 10}, 0xFFFFFF, false);
  EXPECT_GT(lit(c).count, 0);
}

// Two triangles sharing an edge, as a filled face is split, leave no seam and overlap
// nowhere: drawn at half opacity, an overlap would show as a brighter pixel.
TEST(VectorRender, SplitFacesHaveNoSeamAndNoOverlap) {
  rt::Canvas c;
  c.clear(0);
  const Point2 p1{101.3, 50.7}, p2{90.2, 260.4}, p3{300.9, 240.1}, p4{310.6, 70.2};
  c.triangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, 0xFFFFFF, 0.5);
  c.triangle(p3.x, p3.y, p4.x, p4.y, p1.x, p1.y, 0xFFFFFF, 0.5);
  rt::Canvas whole;
  whole.clear(0);
  tv::draw_4hoek(whole, p1, p2, p3, p4, 0xFFFFFF, true);
  for (int y = 0; y < rt::kViewHeight; ++y) {
    for (int x = 0; x < rt::kViewWidth; ++x) {
      const rt::Rgb half = pixel(c, x, y);
      ASSERT_TRUE(half == 0 || half == 0x808080u) << x << "," << y;
      ASSERT_EQ(half != 0, pixel(whole, x, y) != 0) << x << "," << y;
    }
  }
}

}  // namespace

namespace {

TEST(VectorRender, WhatInvertAndShadingChangeByType) {
  auto picture = [](int type, int invert, int shading) {
    test::Probe p(type, 3, 12);
    p.o.mShape = 7;
    p.o.mAngle_X = 25;
    p.o.mAngle_Y = 40;
    p.o.mInvert = invert;
    p.o.mShading = shading;
    p.draw();
    return p.canvas.pixels().rgba;
  };
  // Wireframe: neither changes anything.
  EXPECT_EQ(picture(0, 1, 2), picture(0, 0, 1));
  // Wire: shading changes nothing, invert swaps the outlines.
  EXPECT_EQ(picture(1, 0, 2), picture(1, 0, 1));
  EXPECT_NE(picture(1, 1, 1), picture(1, 0, 1));
  // Filled without shading: every face in its plain colour.
  test::Probe plain(2, 3, 12);
  plain.o.mShape = 7;
  plain.o.mAngle_X = 25;
  plain.o.mAngle_Y = 40;
  plain.o.mShading = 2;
  const auto& c = plain.draw();
  const rt::Rgb palette[] = {0, 0xFF0000, 0x00FFFF, 0x008000, 0xFFFF00, 0x0000FF, 0x800080};
  for (int y = 0; y < rt::kViewHeight; y += 3) {
    for (int x = 0; x < rt::kViewWidth; x += 3) {
      const rt::Rgb v = pixel(c, x, y);
      EXPECT_NE(std::find(std::begin(palette), std::end(palette), v), std::end(palette)) << x << "," << y;
    }
  }
  // With shading on, the same view has shaded, off-palette faces.
  EXPECT_NE(picture(2, 0, 1), std::vector<std::uint8_t>(plain.canvas.pixels().rgba));
}

}  // namespace

namespace {

// The morph's last drawn step has the factor built from fifty additions of 0.02, a hair
// above 1. Drawn there, the corners that meet at the target (the four top corners of the
// cube at the pyramid's apex) must coincide exactly, as they do at 1: a rounding gap
// between them would decide a face's side from an edge of no real length, and whole
// faces would flip for one frame.
TEST(VectorRender, LastMorphStepDrawsTheTargetAsAtOne) {
  double last = 0;
  for (int i = 0; i < 50; ++i) last += 0.02;
  ASSERT_GT(last, 1.0);  // the case worth guarding: the sum overshoots
  const double angles[][3] = {{8, 27, 17}, {40, 75, 20}, {120, 30, 250}, {300, 200, 45}};
  for (const auto& a : angles) {
    auto picture = [&a](double factor) {
      test::Probe p(2, 3, 20);
      p.o.mShapeTransform = 5;
      p.o.mTransform = factor;
      p.o.mAngle_X = a[0];
      p.o.mAngle_Y = a[1];
      p.o.mAngle_Z = a[2];
      p.draw();
      return std::vector<std::uint8_t>(p.canvas.pixels().rgba);
    };
    EXPECT_TRUE(picture(last) == picture(1.0)) << a[0] << "," << a[1] << "," << a[2];
  }
}

}  // namespace
