#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/sdl/scale_blit.h"

namespace {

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

const rt::PixelLayout kXrgb{16, 8, 0, 0};

TEST(ScaleBlit, WholeAndFractionalScalesPutEachViewPixelWhereThePointerMapsIt) {
  rt::Image view(640, 400);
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
  Window win(1920, 1080);
  rt::ScaleBlit blit;
  const rt::PixelArea area{10, 20, 12, 21};
  blit.blit(view, area, p, kXrgb, win.px.data(), 1920);
  const rt::PixelArea out = rt::window_area(area, p, 640, 400);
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
  EXPECT_EQ(win.at(342, 180), 0u);
}

TEST(ScaleBlit, ChangedAreaIsTheBoundingBoxOfWhatDiffers) {
  rt::Image view(640, 400);
  std::vector<std::uint8_t> shown;
  EXPECT_EQ(rt::changed_area(view, shown), (rt::PixelArea{0, 0, 640, 400}));  // nothing shown yet
  EXPECT_EQ(rt::changed_area(view, shown), std::nullopt);
  put(view, 5, 7, 1, 1, 1);
  put(view, 30, 3, 1, 1, 1);
  EXPECT_EQ(rt::changed_area(view, shown), (rt::PixelArea{5, 3, 31, 8}));
  EXPECT_EQ(rt::changed_area(view, shown), std::nullopt);
  put(view, 639, 399, 2, 2, 2);
  EXPECT_EQ(rt::changed_area(view, shown), (rt::PixelArea{639, 399, 640, 400}));
}

TEST(ScaleBlit, ChannelsLandWhereTheSurfaceWantsThem) {
  const rt::PixelLayout abgr{0, 8, 16, 0xFF000000u};
  EXPECT_EQ(abgr.pack(0x11, 0x22, 0x33), 0xFF332211u);
  EXPECT_EQ(kXrgb.pack(0x11, 0x22, 0x33), 0x00112233u);
}

}  // namespace
