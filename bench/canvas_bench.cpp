// Drawing costs for one frame's worth of typical canvas work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "runtime/canvas.h"
#include "runtime/default_font.h"
#include "runtime/image.h"

namespace {

// A 48x48 sprite shaped like game art: an opaque body, a soft edge and a clear border.
rt::Sprite make_sprite() {
  rt::Image image(48, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      std::uint8_t* p = image.at(x, y);
      // Distance in pixels to the nearest border, from 0 on the rim to 23 in the middle: x = 3, y
      // = 20 gives 3, so that pixel gets alpha 128.
      const int edge = std::min(std::min(x, 47 - x), std::min(y, 47 - y));
      // 47 * 5 is 235, so the ramps over x and y fit a byte without wrapping.
      p[0] = static_cast<std::uint8_t>(x * 5);
      p[1] = static_cast<std::uint8_t>(y * 5);
      p[2] = 120;
      p[3] = edge < 2 ? 0 : edge < 4 ? 128 : 255;
    }
  return rt::Sprite::from_image("bench", std::move(image), 1);
}

void BM_Clear(benchmark::State& state) {
  rt::Canvas canvas;
  for (auto _ : state) {
    canvas.clear(0x203040);
    // Makes the pixels count as used, so the compiler can't drop drawing whose result nobody
    // reads.
    benchmark::DoNotOptimize(canvas.pixels().rgba.data());
  }
}
BENCHMARK(BM_Clear);

void BM_Sprites100(benchmark::State& state) {
  rt::Canvas canvas;
  const rt::Sprite sprite = make_sprite();
  for (auto _ : state) {
    // Rows of 13, 48 pixels apart: i = 0 lands at (-8, 4), partly off the left edge, and i = 99 at
    // (376, 340).
    for (int i = 0; i < 100; ++i)
      canvas.image(sprite, 0, (i % 13) * 48 - 8, (i / 13) * 48 + 4);
    benchmark::DoNotOptimize(canvas.pixels().rgba.data());
  }
}
BENCHMARK(BM_Sprites100);

void BM_SpriteRotatedScaled(benchmark::State& state) {
  rt::Canvas canvas;
  const rt::Sprite sprite = make_sprite();
  for (auto _ : state) {
    canvas.image(sprite, 0, 300, 200, 1.5, 1.5, 33.0, 0.8, 0xFFC080);
    benchmark::DoNotOptimize(canvas.pixels().rgba.data());
  }
}
BENCHMARK(BM_SpriteRotatedScaled);

void BM_Triangles50(benchmark::State& state) {
  rt::Canvas canvas;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      const double x = 20 + (i % 10) * 60;
      const double y = 20 + (i / 10) * 70;
      // The fractional offsets put corners between whole pixels; the last triangle, i = 49, starts
      // at (560, 300).
      canvas.triangle(x, y, x + 50.5, y + 10.25, x + 12.75, y + 60, 0x80FF40, 0.75);
    }
    benchmark::DoNotOptimize(canvas.pixels().rgba.data());
  }
}
BENCHMARK(BM_Triangles50);

void BM_TextLine40(benchmark::State& state) {
  rt::Canvas canvas;
  // Made before the loop, so the timing covers drawing the text and not getting the font.
  const rt::Font font = rt::default_font();
  const std::string line = "push every box onto a goal: 148 moves!!";
  for (auto _ : state) {
    canvas.text(font, 10, 10, line, 1, 1, 0xFFE080);
    benchmark::DoNotOptimize(canvas.pixels().rgba.data());
  }
  state.SetLabel(std::to_string(line.size()) + " chars");
}
BENCHMARK(BM_TextLine40);

}  // namespace
