#pragma once
// A vector object outside any world, set up for drawing probes, and canvas helpers.
#include <cstdint>

#include "runtime/canvas.h"
#include "shell/controller.h"
#include "vector/object.h"
#include "vector/render.h"

namespace test {

inline rt::Rgb pixel(const rt::Canvas& canvas, int x, int y) {
  const std::uint8_t* p = canvas.pixels().at(x, y);
  return (rt::Rgb{p[0]} << 16) | (rt::Rgb{p[1]} << 8) | rt::Rgb{p[2]};
}

// Pixels that are not black, with their bounding box (max inclusive).
struct Lit {
  int count = 0;
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
  int width() const { return count ? max_x - min_x + 1 : 0; }
  int height() const { return count ? max_y - min_y + 1 : 0; }
};

inline Lit lit(const rt::Canvas& canvas) {
  Lit l;
  for (int y = 0; y < rt::kViewHeight; ++y) {
    for (int x = 0; x < rt::kViewWidth; ++x) {
      if (pixel(canvas, x, y) == 0) continue;
      ++l.count;
      l.min_x = std::min(l.min_x, x);
      l.max_x = std::max(l.max_x, x);
      l.min_y = std::min(l.min_y, y);
      l.max_y = std::max(l.max_y, y);
    }
  }
  return l;
}

// An interactive object at rest: cube, no turning, filled unless changed.
struct Probe {
  tv::Game game;
  tv::object o{game};
  rt::Canvas canvas;

  explicit Probe(int type = 2, int perspective = 0, int zoom = 10) {
    game.g.c_demomode = 0;
    o.x = 320;
    o.y = 200;
    o.on_create();
    o.mType = type;
    o.mPerspectief = perspective;
    o.mZoom = zoom;
    o.mAngle_X_step = o.mAngle_Y_step = o.mAngle_Z_step = 0;
  }
  const rt::Canvas& draw() {
    canvas.clear(0);
    tv::draw_vector_shape(o, canvas);
    return canvas;
  }
};

}  // namespace test
