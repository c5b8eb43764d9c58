/*
 * Checks the path from a 640 x 400 view to the window: placing and scaling it, packing its
 * colours, and finding which parts changed since the last present. The blit tests paint a plain
 * pixel buffer and compare it with the view, pixel by pixel. The change tests carry a `shown`
 * buffer from call to call; changed_areas compares the view with it and brings it up to date, so
 * the order of the calls matters. Areas are half-open: x1 and y1 lie just outside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <tuple>
#include <vector>

#include "runtime/sdl/scale_blit.h"

namespace rt {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in namespace rt, beside
// PixelArea, and not in the anonymous namespace below.
void PrintTo(const PixelArea& a, std::ostream* os) { *os << "{" << a.x0 << ", " << a.y0 << ", " << a.x1 << ", " << a.y1 << "}"; }
}  // namespace rt

namespace {

// The layouts here give a top byte of 0x00 or 0xFF, so no packed pixel can equal this and be
// mistaken for one never written.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct Window {
  int w, h;
  std::vector<std::uint32_t> px;
  Window(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, kUntouched) {}
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

void put(rt::Image& im, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::uint8_t* p = im.at(x, y);
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
}

// Shifts for red, green and blue, then the bits set in every pixel; here none, so black packs to
// 0.
const rt::PixelLayout kXrgb{16, 8, 0, 0};

TEST(ScaleBlit, WholeAndFractionalScalesPutEachViewPixelWhereThePointerMapsIt) {
  rt::Image view(640, 400);
  // Both extreme corners and one inner pixel get colours of their own, so a shift, a lost edge or
  // swapped channels shows up against the black rest.
  put(view, 0, 0, 1, 2, 3);
  put(view, 100, 10, 0xAA, 0xBB, 0xCC);
  put(view, 639, 399, 9, 8, 7);
  const rt::PixelArea all{0, 0, 640, 400};
  struct Case {
    int w, h;
    rt::PixelLayout layout;
  };
  const rt::PixelLayout argb{16, 8, 0, 0xFF000000u};
  const rt::PixelLayout abgr{0, 8, 16, 0xFF000000u};
  // Scales 1x to 4x and fractional ones, in the common layout and in two others.
  const Case cases[] = {{1920, 1080, kXrgb}, {1280, 800, kXrgb}, {640, 400, kXrgb},  {1920, 1200, kXrgb},
                        {2560, 1600, kXrgb}, {320, 200, kXrgb},  {1000, 1000, kXrgb}, {1280, 800, argb},
                        {1280, 800, abgr},   {1000, 1000, abgr}};
  for (const auto& [w, h, layout] : cases) {
    Window win(w, h);
    const rt::ViewPlacement p = rt::place_view(w, h);
    rt::ScaleBlit blit;
    // The letterbox must come out as 0, not kUntouched, which proves that fill_letterbox reached
    // it and that the blit did not spill over.
    rt::fill_letterbox(win.px.data(), w, w, h, p, 0x000000);
    blit.blit(view, all, p, layout, win.px.data(), w);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
        if (!inside) {
          ASSERT_EQ(win.at(x, y), 0u) << w << "x" << h << " letterbox at " << x << "," << y;
          continue;
        }
        // Every window pixel shows the view pixel a pointer there would point at.
        double vx = 0, vy = 0;
        rt::window_to_view(p, x, y, vx, vy);
        const std::uint8_t* s = view.at(static_cast<int>(vx), static_cast<int>(vy));
        ASSERT_EQ(win.at(x, y), layout.pack(s[0], s[1], s[2])) << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScaleBlit, APartialBlitTouchesOnlyTheWindowPixelsOfItsArea) {
  rt::Image view(640, 400);
  put(view, 10, 20, 255, 0, 0);
  const rt::ViewPlacement p = rt::place_view(1920, 1080);  // 2x at (320, 140)
  // No letterbox fill here: the window stays kUntouched, so a single stray write is seen.
  Window win(1920, 1080);
  rt::ScaleBlit blit;
  const rt::PixelArea area{10, 20, 12, 21};
  blit.blit(view, area, p, kXrgb, win.px.data(), 1920);
  const rt::PixelArea out = rt::window_area(area, p, 640, 400);
  // View x 10 to 12 becomes 320 + 2 * 10 = 340 to 320 + 2 * 12 = 344; y 20 to 21 becomes 140 + 40
  // = 180 to 140 + 42 = 182.
  EXPECT_EQ(out, (rt::PixelArea{340, 180, 344, 182}));
  for (int y = 0; y < 1080; ++y) {
    for (int x = 0; x < 1920; ++x) {
      const bool inside = x >= out.x0 && x < out.x1 && y >= out.y0 && y < out.y1;
      if (!inside) {
        ASSERT_EQ(win.at(x, y), kUntouched) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(win.at(340, 180), 0xFF0000u);
  EXPECT_EQ(win.at(341, 181), 0xFF0000u);
  // Window x 342 shows view x 11, which is in the area but was never painted: black, and no longer
  // kUntouched.
  EXPECT_EQ(win.at(342, 180), 0u);
}

void fill(rt::Image& im, const rt::PixelArea& a, std::uint8_t v) {
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) put(im, x, y, v, v, v);
}

using Areas = std::vector<rt::PixelArea>;

// The rectangles of a present in no order of their own.
Areas sorted(Areas areas) {
  // Top edge first, then left: the expected lists below must follow this, as with `cells` (y 152)
  // before `counter` (y 176).
  std::sort(areas.begin(), areas.end(), [](const rt::PixelArea& a, const rt::PixelArea& b) {
    return std::tie(a.y0, a.x0, a.y1, a.x1) < std::tie(b.y0, b.x0, b.y1, b.x1);
  });
  return areas;
}

TEST(ScaleBlit, ChangedAreasAreWhatDiffersWithNearChangesTogether) {
  rt::Image view(640, 400);
  std::vector<std::uint8_t> shown;
  EXPECT_EQ(rt::changed_areas(view, shown), (Areas{{0, 0, 640, 400}}));  // nothing shown yet
  EXPECT_EQ(rt::changed_areas(view, shown), Areas{});
  put(view, 5, 7, 1, 1, 1);
  put(view, 30, 3, 1, 1, 1);
  // One box holds both pixels: x from 5 to 30 and y from 3 to 7, each end plus one.
  EXPECT_EQ(rt::changed_areas(view, shown), (Areas{{5, 3, 31, 8}}));
  EXPECT_EQ(rt::changed_areas(view, shown), Areas{});
  put(view, 639, 399, 2, 2, 2);
  EXPECT_EQ(rt::changed_areas(view, shown), (Areas{{639, 399, 640, 400}}));
  put(view, 100, 20, 3, 3, 3);
  put(view, 100, 300, 3, 3, 3);
  EXPECT_EQ(sorted(rt::changed_areas(view, shown)), (Areas{{100, 20, 101, 21}, {100, 300, 101, 301}}));
  // A step: the move counter at the left, and the figure and its box two cells to the
  // right, on rows the counter shares; a box around all of it would be eight times as big.
  const rt::PixelArea counter{32, 176, 160, 192}, cells{319, 152, 415, 200};
  fill(view, counter, 9);
  fill(view, cells, 9);
  EXPECT_EQ(sorted(rt::changed_areas(view, shown)), (Areas{cells, counter}));
}

TEST(ScaleBlit, ChangedAreasLookOnlyWhereTheFrameMayDiffer) {
  rt::Image view(640, 400);
  std::vector<std::uint8_t> shown;
  // Called only to fill `shown`, so that the changes below are the only differences.
  rt::changed_areas(view, shown);
  put(view, 50, 50, 1, 1, 1);
  put(view, 400, 300, 1, 1, 1);
  put(view, 58, 41, 1, 1, 1);
  // The two given areas overlap, yet the changes at (50, 50) and (58, 41) come back once, in one
  // box; (400, 300) lies outside both.
  EXPECT_EQ(rt::changed_areas(view, shown, {{40, 40, 60, 60}, {45, 45, 55, 55}}), (Areas{{50, 41, 59, 51}}));
  // What was not looked at is still taken as unshown.
  EXPECT_EQ(rt::changed_areas(view, shown), (Areas{{400, 300, 401, 301}}));
}

TEST(ScaleBlit, ChangedAreasStayFewAndMissNothingWhereverTheChangesFall) {
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    // A fixed seed and wrapping unsigned arithmetic repeat the same rounds on every run; the shift
    // drops the low bits, which cycle quickly in such a generator.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  rt::Image view(640, 400);
  std::vector<std::uint8_t> shown;
  rt::changed_areas(view, shown);
  for (int round = 0; round < 40; ++round) {
    const rt::Image before = view;
    const int changes = 1 + next(round < 20 ? 6 : 300);  // a few, then a scroller's worth
    for (int c = 0; c < changes; ++c) {
      const int x = next(640), y = next(400);
      // The value is new in each round, so every filled pixel really differs from `before`;
      // std::min keeps rectangles inside the view.
      fill(view, {x, y, std::min(640, x + 1 + next(40)), std::min(400, y + 1 + next(20))},
           static_cast<std::uint8_t>(round + 1));
    }
    const Areas areas = rt::changed_areas(view, shown);
    EXPECT_LE(areas.size(), rt::kMostChangedAreas);
    EXPECT_EQ(shown, view.rgba);
    int missed = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (std::memcmp(view.at(x, y), before.at(x, y), 4) == 0) continue;
        const bool covered = std::any_of(areas.begin(), areas.end(), [&](const rt::PixelArea& a) {
          return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
        });
        // Counted and checked once a round, so a failure does not print a message for each pixel.
        missed += !covered;
      }
    }
    EXPECT_EQ(missed, 0) << "round " << round;
  }
}

TEST(ScaleBlit, ChannelsLandWhereTheSurfaceWantsThem) {
  const rt::PixelLayout abgr{0, 8, 16, 0xFF000000u};
  // Red 0x11 stays in the low byte, green moves up 8 bits and blue 16, and the fixed bits fill the
  // top byte.
  EXPECT_EQ(abgr.pack(0x11, 0x22, 0x33), 0xFF332211u);
  EXPECT_EQ(kXrgb.pack(0x11, 0x22, 0x33), 0x00112233u);
}

}  // namespace
