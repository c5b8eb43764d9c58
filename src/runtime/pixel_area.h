#pragma once
// Rectangles of pixels, for what a frame changed and what a present copies.
#include <cstddef>
#include <vector>

namespace rt {

// A rectangle of view pixels, [x0, x1) by [y0, y1).
struct PixelArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const PixelArea&) const = default;
};

// The smallest rectangle holding both.
PixelArea joined(const PixelArea& a, const PixelArea& b);

// Joins the two rectangles whose join adds least to what they cover, until no more than
// `most` remain: each costs a copy of its own, and a few pixels more in one cost less.
void join_down_to(std::vector<PixelArea>& areas, std::size_t most);

}  // namespace rt
