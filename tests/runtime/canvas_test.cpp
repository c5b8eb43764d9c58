#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "runtime/canvas.h"
#include "runtime/default_font.h"
#include "runtime/image.h"

namespace {

using rt::Canvas;
using rt::Image;
using rt::Rgb;
using rt::Sprite;

Rgb pixel(const Canvas& canvas, int x, int y) {
  const std::uint8_t* p = canvas.pixels().at(x, y);
  return (Rgb{p[0]} << 16) | (Rgb{p[1]} << 8) | Rgb{p[2]};
}

int red(const Canvas& canvas, int x, int y) { return canvas.pixels().at(x, y)[0]; }

// Counts pixels that differ from black, and reports their bounding box.
struct Coverage {
  int count = 0;
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
};
Coverage coverage(const Canvas& canvas) {
  Coverage c;
  for (int y = 0; y < rt::kViewHeight; ++y)
    for (int x = 0; x < rt::kViewWidth; ++x)
      if (pixel(canvas, x, y) != 0) {
        ++c.count;
        c.min_x = std::min(c.min_x, x);
        c.max_x = std::max(c.max_x, x);
        c.min_y = std::min(c.min_y, y);
        c.max_y = std::max(c.max_y, y);
      }
  return c;
}

void set(Image& image, int x, int y, Rgb colour, std::uint8_t alpha = 255) {
  std::uint8_t* p = image.at(x, y);
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
  p[3] = alpha;
}

// An opaque w x h image where each pixel's colour encodes its position, so any misplaced or
// mirrored sample shows up as a wrong colour.
Image numbered(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) set(image, x, y, 0x100000u * (x + 1) + 0x10u * (y + 1));
  return image;
}
Rgb numbered_at(int x, int y) { return 0x100000u * (x + 1) + 0x10u * (y + 1); }

TEST(Canvas, StartsOpaqueBlackAndClears) {
  Canvas canvas;
  ASSERT_EQ(canvas.pixels().width, 640);
  ASSERT_EQ(canvas.pixels().height, 400);
  EXPECT_EQ(canvas.pixels().at(639, 399)[3], 255);
  EXPECT_EQ(coverage(canvas).count, 0);
  canvas.clear(0x123456);
  EXPECT_EQ(pixel(canvas, 0, 0), 0x123456u);
  EXPECT_EQ(pixel(canvas, 639, 399), 0x123456u);
  EXPECT_EQ(canvas.pixels().at(320, 200)[3], 255);
}

TEST(Canvas, FillRectCoversPixelCentresAndBlends) {
  Canvas canvas;
  canvas.clear(0x0000FF);
  canvas.fill_rect(10, 20, 5, 3, 0xFFFFFF, 0.25);
  const Coverage box = [&] {
    Coverage c;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        if (pixel(canvas, x, y) != 0x0000FFu) {
          ++c.count;
          c.min_x = std::min(c.min_x, x), c.max_x = std::max(c.max_x, x);
          c.min_y = std::min(c.min_y, y), c.max_y = std::max(c.max_y, y);
        }
    return c;
  }();
  EXPECT_EQ(box.count, 15);
  EXPECT_EQ(box.min_x, 10);
  EXPECT_EQ(box.max_x, 14);
  EXPECT_EQ(box.min_y, 20);
  EXPECT_EQ(box.max_y, 22);
  // 0.25 white over blue: red and green rise to a quarter, blue stays full.
  EXPECT_NEAR(red(canvas, 10, 20), 64, 1);
  EXPECT_EQ(canvas.pixels().at(10, 20)[2], 255);

  // The offset shifts; a fractional rect covers only pixels whose centre it contains.
  canvas.clear(0);
  canvas.set_offset(100, 50);
  canvas.fill_rect(100.6, 50, 1, 1, 0xFF0000);
  EXPECT_EQ(coverage(canvas).count, 1);
  EXPECT_EQ(pixel(canvas, 1, 0), 0xFF0000u);

  // Alpha outside 0..1 is clamped, not extrapolated.
  canvas.set_offset(0, 0);
  canvas.clear(0);
  canvas.fill_rect(0, 0, 1, 1, 0x808080, 7.0);
  canvas.fill_rect(1, 0, 1, 1, 0x808080, -3.0);
  EXPECT_EQ(pixel(canvas, 0, 0), 0x808080u);
  EXPECT_EQ(pixel(canvas, 1, 0), 0u);
}

TEST(Canvas, LineIncludesEndpointsEitherWay) {
  for (bool reversed : {false, true}) {
    Canvas canvas;
    if (reversed)
      canvas.line(30, 15, 10, 5, 0xFFFFFF);
    else
      canvas.line(10, 5, 30, 15, 0xFFFFFF);
    const Coverage c = coverage(canvas);
    EXPECT_EQ(c.count, 21) << reversed;  // one pixel per column
    EXPECT_EQ(pixel(canvas, 10, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(canvas, 30, 15), 0xFFFFFFu);
    EXPECT_EQ(pixel(canvas, 20, 10), 0xFFFFFFu);
  }
  Canvas canvas;
  canvas.line(7, 3, 7.4, 12.2, 0xFFFFFF);  // steep: one pixel per row
  EXPECT_EQ(coverage(canvas).count, 10);
  EXPECT_EQ(pixel(canvas, 7, 12), 0xFFFFFFu);
}

TEST(Canvas, RightTriangleCoversHalfItsBox) {
  Canvas canvas;
  canvas.triangle(0, 0, 40, 0, 0, 40, 0xFFFFFF);
  const Coverage c = coverage(canvas);
  EXPECT_NEAR(c.count, 800, 40);
  EXPECT_EQ(c.min_x, 0);
  EXPECT_EQ(c.min_y, 0);
  EXPECT_LE(c.max_x, 39);
  EXPECT_LE(c.max_y, 39);
}

// Triangles sharing edges, drawn at half alpha: a pixel covered twice would be brighter, a gap
// would stay black.
TEST(Canvas, SharedEdgesCoverEachPixelOnce) {
  {
    Canvas canvas;
    // The diagonal passes exactly through pixel centres; windings differ on purpose.
    canvas.triangle(10, 10, 40, 10, 40, 40, 0xFFFFFF, 0.5);
    canvas.triangle(10, 10, 10, 40, 40, 40, 0xFFFFFF, 0.5);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        const bool inside = x >= 10 && x < 40 && y >= 10 && y < 40;
        ASSERT_EQ(red(canvas, x, y), inside ? 128 : 0) << x << "," << y;
      }
  }
  {
    // A fan of slim triangles with fractional corners around one centre.
    Canvas canvas;
    const double cx = 200.37, cy = 150.81, r = 60.0;
    const int n = 13;
    for (int i = 0; i < n; ++i) {
      const double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
      canvas.triangle(cx, cy, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                      cy + r * std::sin(a1), 0xFFFFFF, 0.5);
    }
    const double inner = r * std::cos(std::numbers::pi / n) - 1.0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) {
        const int v = red(canvas, x, y);
        ASSERT_TRUE(v == 0 || v == 128) << x << "," << y << " = " << v;
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < inner) {
          ASSERT_EQ(v, 128) << x << "," << y;
        }
      }
  }
}

TEST(Canvas, ImageScaledTwiceLandsOnItsCorner) {
  const Sprite sprite = Sprite::from_image("s", numbered(3, 2), 1);
  Canvas canvas;
  canvas.set_offset(-5, 0);
  canvas.image(sprite, 0, 5, 20, 2.0, 2.0);
  const Coverage c = coverage(canvas);
  EXPECT_EQ(c.count, 24);
  EXPECT_EQ(c.min_x, 10);
  EXPECT_EQ(c.max_x, 15);
  EXPECT_EQ(c.min_y, 20);
  EXPECT_EQ(c.max_y, 23);
  EXPECT_EQ(pixel(canvas, 11, 21), numbered_at(0, 0));
  EXPECT_EQ(pixel(canvas, 12, 20), numbered_at(1, 0));
  EXPECT_EQ(pixel(canvas, 15, 23), numbered_at(2, 1));
}

// Where each transform puts the frame, and which source pixel ends up at the pixel next to
// the anchor corner (100, 100).
struct TransformCase {
  const char* name;
  double xscale, yscale, angle;
  int min_x, max_x, min_y, max_y;
  int probe_x, probe_y, src_x, src_y;
};

TEST(Canvas, ImageTransformsAboutTheCorner) {
  const TransformCase cases[] = {
      // 10x4 turned a quarter counterclockwise: the top row now runs upwards from the corner.
      {"rotate 90", 1, 1, 90, 100, 103, 90, 99, 100, 99, 0, 0},
      {"rotate 90 far end", 1, 1, 90, 100, 103, 90, 99, 100, 90, 9, 0},
      {"rotate 90 bottom row", 1, 1, 90, 100, 103, 90, 99, 103, 99, 0, 3},
      {"rotate -270", 1, 1, -270, 100, 103, 90, 99, 100, 99, 0, 0},
      {"rotate 180", 1, 1, 180, 90, 99, 96, 99, 99, 99, 0, 0},
      {"rotate 270", 1, 1, 270, 96, 99, 100, 109, 99, 100, 0, 0},
      {"mirror x", -1, 1, 0, 90, 99, 100, 103, 99, 100, 0, 0},
      {"mirror x right edge", -1, 1, 0, 90, 99, 100, 103, 90, 100, 9, 0},
      {"mirror y", 1, -1, 0, 100, 109, 96, 99, 100, 99, 0, 0},
      {"mirror both", -1, -1, 0, 90, 99, 96, 99, 99, 99, 0, 0},
      {"scale 3x1", 3, 1, 0, 100, 129, 100, 103, 103, 100, 1, 0},
  };
  const Sprite sprite = Sprite::from_image("s", numbered(10, 4), 1);
  for (const TransformCase& t : cases) {
    Canvas canvas;
    canvas.image(sprite, 0, 100, 100, t.xscale, t.yscale, t.angle);
    const Coverage c = coverage(canvas);
    const int w = t.max_x - t.min_x + 1, h = t.max_y - t.min_y + 1;
    EXPECT_EQ(c.count, w * h) << t.name;
    EXPECT_EQ(c.min_x, t.min_x) << t.name;
    EXPECT_EQ(c.max_x, t.max_x) << t.name;
    EXPECT_EQ(c.min_y, t.min_y) << t.name;
    EXPECT_EQ(c.max_y, t.max_y) << t.name;
    EXPECT_EQ(pixel(canvas, t.probe_x, t.probe_y), numbered_at(t.src_x, t.src_y)) << t.name;
  }
}

TEST(Canvas, ImageRotatedByOddAngleKeepsItsArea) {
  Image solid(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) set(solid, x, y, 0xFFFFFF);
  const Sprite sprite = Sprite::from_image("s", std::move(solid), 1);
  Canvas canvas;
  canvas.image(sprite, 0, 300, 200, 1.5, 1.5, 30);
  const Coverage c = coverage(canvas);
  EXPECT_NEAR(c.count, 900, 30);
  // 30 degrees counterclockwise lifts the top edge, so the top-right corner rises above the
  // anchor and the bottom-right one reaches furthest right.
  const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
  EXPECT_NEAR(c.max_x, 300 + 30 * (c30 + s30), 1.5);
  EXPECT_NEAR(c.min_x, 300, 1.5);
  EXPECT_NEAR(c.min_y, 200 - 30 * s30, 1.5);
}

TEST(Canvas, ImageFramesAlphaAndTint) {
  // Two 2x1 frames: frame 0 red, frame 1 a half-transparent white.
  Image sheet(4, 1);
  set(sheet, 0, 0, 0xFF0000);
  set(sheet, 1, 0, 0xFF0000);
  set(sheet, 2, 0, 0xFFFFFF, 128);
  set(sheet, 3, 0, 0xFFFFFF, 0);
  const Sprite sprite = Sprite::from_image("s", std::move(sheet), 2);
  ASSERT_EQ(sprite.frame_width, 2);

  for (int frame : {1, 3, -1}) {
    Canvas canvas;
    canvas.image(sprite, frame, 0, 0);
    EXPECT_NEAR(red(canvas, 0, 0), 128, 1) << frame;
    EXPECT_EQ(pixel(canvas, 1, 0), 0u) << frame;  // fully clear pixels leave the buffer alone
  }
  Canvas canvas;
  canvas.image(sprite, -2, 0, 0, 1, 1, 0, 0.5);  // frame 0 at half alpha
  EXPECT_NEAR(red(canvas, 0, 0), 128, 1);
  canvas.image(sprite, 1, 5, 0, 1, 1, 0, 0.5);  // its own half alpha times the call's half
  EXPECT_NEAR(red(canvas, 5, 0), 64, 1);
  canvas.image(sprite, 1, 10, 0, 1, 1, 0, 1.0, 0x00FF00);  // the tint keeps green only
  EXPECT_EQ(red(canvas, 10, 0), 0);
  EXPECT_NEAR(canvas.pixels().at(10, 0)[1], 128, 1);
  canvas.image(sprite, 1, 20, 0, 2, 2, 0, 1.0, 0x0000FF);  // the scaled path tints the same
  EXPECT_EQ(red(canvas, 21, 1), 0);
  EXPECT_NEAR(canvas.pixels().at(21, 1)[2], 128, 1);
}

TEST(Canvas, TextPlacesGlyphsSideBySide) {
  Image sheet(6, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      set(sheet, x, y, 0xFFFFFF);      // 'a' is solid
      if (x == 0) set(sheet, 3, y, 0xFFFFFF);  // 'b' is its left column only
    }
  const Sprite glyphs = Sprite::from_image("font", std::move(sheet), 2);
  const rt::Font font{&glyphs, "ab"};
  EXPECT_EQ(font.glyph_index('b'), 1);
  EXPECT_EQ(font.glyph_index('?'), -1);

  Canvas canvas;
  canvas.text(font, 10, 5, "a?b", 1, 1, 0xFF0000);
  EXPECT_EQ(pixel(canvas, 10, 5), 0xFF0000u);  // tinted by the colour
  EXPECT_EQ(pixel(canvas, 12, 6), 0xFF0000u);
  for (int x = 13; x < 16; ++x) EXPECT_EQ(pixel(canvas, x, 5), 0u) << x;  // '?' skipped
  EXPECT_EQ(pixel(canvas, 16, 5), 0xFF0000u);                           // 'b' after it
  EXPECT_EQ(pixel(canvas, 17, 5), 0u);
  EXPECT_EQ(coverage(canvas).count, 6 + 2);

  Canvas wide;
  wide.text(font, 0, 0, "ba", 2, 1);
  EXPECT_EQ(pixel(wide, 1, 0), 0xFFFFFFu);  // 'b' column doubled
  EXPECT_EQ(pixel(wide, 2, 0), 0u);
  EXPECT_EQ(pixel(wide, 6, 0), 0xFFFFFFu);  // 'a' starts one scaled glyph later
  EXPECT_EQ(pixel(wide, 11, 1), 0xFFFFFFu);
}

TEST(Canvas, DefaultFontCoversPrintableAscii) {
  const rt::Font font = rt::default_font();
  ASSERT_NE(font.glyphs, nullptr);
  EXPECT_GT(font.glyph_width(), 0);
  EXPECT_GT(font.glyph_height(), 0);
  EXPECT_EQ(font.glyphs, rt::default_font().glyphs);  // built once
  for (int ch = 32; ch <= 126; ++ch) {
    const int g = font.glyph_index(static_cast<char>(ch));
    ASSERT_GE(g, 0) << ch;
    ASSERT_LT(g, font.glyphs->frames);
    int ink = 0;
    for (int y = 0; y < font.glyph_height(); ++y)
      for (int x = 0; x < font.glyph_width(); ++x)
        ink += font.glyphs->sheet.at(g * font.glyph_width() + x, y)[3] != 0;
    if (ch == ' ')
      EXPECT_EQ(ink, 0);
    else
      EXPECT_GT(ink, 0) << static_cast<char>(ch);
  }
  // Distinct letters really are drawn differently.
  Canvas a, b;
  a.text(font, 0, 0, "l");
  b.text(font, 0, 0, "I");
  EXPECT_NE(a.pixels().rgba, b.pixels().rgba);
}

TEST(Canvas, WildCoordinatesAreClippedSafely) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double huge = 1e300;
  const Sprite sprite = Sprite::from_image("s", numbered(48, 48), 1);
  const Sprite blank = Sprite::blank("b", 16, 16);
  const Sprite empty = Sprite::from_image("e", Image{}, 0);
  const rt::Font font = rt::default_font();
  Canvas canvas;
  const double values[] = {nan, inf, -inf, huge, -huge, 1e9, -1e9, -47.5, 639.6, 399.5};
  for (double v : values) {
    for (double o : {0.0, v}) {
      canvas.set_offset(o, -o);
      canvas.fill_rect(v, 0, 1e12, v, 0xFFFFFF);
      canvas.fill_rect(-10, -10, v, 30, 0xFFFFFF, v);
      canvas.line(v, 3, 5, v, 0xFFFFFF);
      canvas.line(-v, v, v, -v, 0xFFFFFF);
      canvas.triangle(v, 0, 0, v, v, v, 0xFFFFFF);
      canvas.triangle(-v, -v, v, 10, 10, 300, 0xFFFFFF);
      canvas.image(sprite, 0, v, 10);
      canvas.image(sprite, 7, 10, v, v, 1, 45);
      canvas.image(sprite, -9, 620, 380, 3, v, v, 0.5, 0x808080);
      canvas.image(sprite, 0, 600, 390, 1e6, 1e6, 10);
      canvas.image(blank, 0, 10, 10);
      canvas.image(empty, 3, 10, 10, 2, 2, 30);
      canvas.text(font, v, 10, "Hello, World!", v, 2);
      canvas.text(rt::Font{}, 0, 0, "no glyphs");
    }
  }
  EXPECT_EQ(canvas.pixels().rgba.size(), 640u * 400u * 4u);

  // A line spanning far past both sides still draws its one row across the whole view.
  Canvas wide;
  wide.line(-1e9, 200, 1e9, 200, 0xFFFFFF);
  const Coverage c = coverage(wide);
  EXPECT_EQ(c.count, 640);
  EXPECT_EQ(c.min_y, 200);
  EXPECT_EQ(c.max_y, 200);
}

class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("torvelo_canvas_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(PngFiles, SaveThenLoadKeepsEveryByte) {
  Image image(7, 3);
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
  ASSERT_TRUE(rt::save_png(path("a.png"), image));
  const auto loaded = rt::load_png(path("a.png"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->width, 7);
  EXPECT_EQ(loaded->height, 3);
  EXPECT_EQ(loaded->rgba, image.rgba);

  const Sprite strip = Sprite::from_image("strip", *loaded, 3);
  EXPECT_EQ(strip.frame_width, 2);
  EXPECT_EQ(strip.frame_height, 3);
  EXPECT_EQ(Sprite::from_image("guarded", *loaded, 0).frames, 1);
}

TEST_F(PngFiles, BadInputGivesNothing) {
  EXPECT_FALSE(rt::load_png(path("missing.png")).has_value());
  EXPECT_FALSE(rt::load_png(dir_.string()).has_value());  // a directory
  {
    std::ofstream out(path("garbage.png"), std::ios::binary);
    out << "\x89PNG\r\n\x1a\n this is not really an image";
  }
  EXPECT_FALSE(rt::load_png(path("garbage.png")).has_value());
  EXPECT_FALSE(rt::save_png(path("empty.png"), Image{}));
  EXPECT_FALSE(rt::save_png(path("no_such_dir/x.png"), Image(2, 2)));
}

}  // namespace

namespace {

// Drawing only inside a frame's bounds must give the very pixels a full draw gives.
TEST(CanvasBounds, ClearMarginsAndClearFramesDrawExactlyAsBefore) {
  rt::Image sheet(16, 8);
  auto put = [&](int x, int y) {
    std::uint8_t* p = sheet.at(x, y);
    p[0] = 200; p[1] = 100; p[2] = 50; p[3] = 255;
  };
  put(5, 6);
  put(2, 1);
  rt::Sprite s = rt::Sprite::from_image("s", sheet, 2);
  ASSERT_EQ(s.bounds.size(), 2u);
  EXPECT_EQ(s.bounds[0].x0, 2);
  EXPECT_EQ(s.bounds[0].y0, 1);
  EXPECT_EQ(s.bounds[0].x1, 6);
  EXPECT_EQ(s.bounds[0].y1, 7);
  EXPECT_LE(s.bounds[1].x1, s.bounds[1].x0);

  rt::Canvas c;
  c.clear(0x000000);
  c.image(s, 0, 10, 10);
  c.image(s, 1, 40, 40);
  int lit = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) lit += c.pixels().at(x, y)[0] != 0;
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(c.pixels().at(15, 16)[0], 200);
  EXPECT_EQ(c.pixels().at(12, 11)[1], 100);
  // Partly off the left edge: the clipped part of the bounds still lands right.
  c.clear(0x000000);
  c.image(s, 0, -3, 0);
  EXPECT_EQ(c.pixels().at(2, 6)[0], 200);
  EXPECT_EQ(c.pixels().at(0, 1)[0], 0);  // (2,1) lands at x = -1, outside
}

}  // namespace

namespace {

void scene(rt::Canvas& c, const rt::Sprite& s, const rt::Font& f, double shift) {
  c.set_offset(0, 0);
  c.clear(0x101830);
  c.fill_rect(10, 10, 50, 20, 0xFF0000, 0.5);
  c.line(0, 0, 100 + shift, 60, 0x00FF00);
  c.triangle(200, 10, 260, 80, 190, 70, 0x0000FF, 0.75);
  c.set_offset(0, 20);
  c.image(s, 0, 300 + shift, 120, 2.0, 1.5, 30.0, 0.8, 0xFFAA55);
  c.text(f, 40, 200, "AB?A", 1.0, 1.0, 0xFFFFFF);
  c.text(f, 40, 900, "AB", 1.0, 1.0, 0xFFFFFF);  // wholly out of view
}

TEST(CanvasRecording, DrawsWhatDirectCallsDrawAndSkipsARepeat) {
  rt::Image sheet(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = sheet.at(x, y);
      p[0] = static_cast<std::uint8_t>(30 * x); p[1] = 200; p[2] = static_cast<std::uint8_t>(60 * y); p[3] = 255;
    }
  rt::Sprite glyphs = rt::Sprite::from_image("g", sheet, 2);
  rt::Font font{&glyphs, "AB"};

  rt::Canvas direct;
  scene(direct, glyphs, font, 0);

  rt::Canvas recorded;
  recorded.begin_recording();
  scene(recorded, glyphs, font, 0);
  EXPECT_TRUE(recorded.finish_recording());
  EXPECT_EQ(recorded.pixels().rgba, direct.pixels().rgba);

  // The same calls again draw nothing; the buffer keeps the frame.
  const std::uint8_t drawn = recorded.pixels().at(0, 399)[0];
  recorded.pixels().at(0, 399)[0] = 7;  // a mark that a redraw would wipe
  recorded.begin_recording();
  scene(recorded, glyphs, font, 0);
  EXPECT_FALSE(recorded.finish_recording());
  EXPECT_EQ(recorded.pixels().at(0, 399)[0], 7);
  recorded.pixels().at(0, 399)[0] = drawn;

  // Calls different: the frame is the one they draw.
  recorded.begin_recording();
  scene(recorded, glyphs, font, 1);
  EXPECT_TRUE(recorded.finish_recording());
  rt::Canvas shifted;
  scene(shifted, glyphs, font, 1);
  EXPECT_EQ(recorded.pixels().rgba, shifted.pixels().rgba);
}

}  // namespace

namespace {

bool holds(const std::vector<rt::PixelArea>& areas, int x, int y) {
  for (const rt::PixelArea& a : areas)
    if (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1) return true;
  return false;
}

TEST(CanvasRecording, ChangedAreasAreWhereTheCallsThatDifferDraw) {
  rt::Image sheet(4, 4);
  for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
  const rt::Sprite box = rt::Sprite::from_image("box", sheet, 1);
  auto frame = [&](rt::Canvas& c, double box_x, double view_y, const char* word) {
    c.begin_recording();
    c.set_offset(0, 0);
    c.clear(0x101830);
    c.set_offset(0, view_y);
    c.image(box, 0, box_x, 100);
    c.image(box, 0, 500, 300);
    c.text(rt::Font{&box, "AB"}, 20, 20, word);
    c.set_offset(0, 0);
    return c.finish_recording();
  };
  rt::Canvas c;
  ASSERT_TRUE(frame(c, 100, 0, "AB"));
  EXPECT_EQ(c.changed(), (std::vector<rt::PixelArea>{{0, 0, 640, 400}}));  // nothing to go by yet
  ASSERT_FALSE(frame(c, 100, 0, "AB"));
  EXPECT_TRUE(c.changed().empty());
  // The box moves: where it was and where it is, not the still box far off.
  ASSERT_TRUE(frame(c, 140, 0, "AB"));
  EXPECT_TRUE(holds(c.changed(), 101, 101));
  EXPECT_TRUE(holds(c.changed(), 143, 103));
  EXPECT_FALSE(holds(c.changed(), 501, 301));
  EXPECT_FALSE(holds(c.changed(), 21, 21));
  // A longer text: the calls differ in number, the box stays where it was.
  ASSERT_TRUE(frame(c, 140, 0, "ABBA"));
  EXPECT_TRUE(holds(c.changed(), 34, 21));
  EXPECT_FALSE(holds(c.changed(), 141, 101));
  // A view that scrolls moves everything after it.
  ASSERT_TRUE(frame(c, 140, 8, "ABBA"));
  EXPECT_EQ(c.changed(), (std::vector<rt::PixelArea>{{0, 0, 640, 400}}));
}

}  // namespace
