#pragma once
// Puts the view's pixels into a window's own 32-bit surface, scaled by nearest neighbour
// to its placement, touching only what changed since the last present. No SDL here, so
// it is tested and measured on plain buffers.
#include <cstdint>
#include <vector>

#include "runtime/image.h"
#include "runtime/pixel_area.h"
#include "runtime/view_placement.h"

namespace rt {

// Where the colour channels sit in a 32-bit window pixel.
struct PixelLayout {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  std::uint32_t opaque_bits = 0;  // the alpha mask, for surfaces that have one

  std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return (std::uint32_t{r} << red_shift) | (std::uint32_t{g} << green_shift) |
           (std::uint32_t{b} << blue_shift) | opaque_bits;
  }
};

// Rectangles that together cover every pixel of `now` that differs from `last`, and
// little besides: a step changes a board cell or two and the move counter far to their
// left, and one box around both would copy most of the view. Changes less than a few
// pixels apart share a rectangle, and there are never more than kMostChangedAreas. Empty
// when nothing differs; `last` then holds `now`. A `last` of another size counts as wholly
// different.
constexpr std::size_t kMostChangedAreas = 8;
std::vector<PixelArea> changed_areas(const Image& now, std::vector<std::uint8_t>& last);
// The same where only the pixels `within` can differ from `last`: the rest is not read.
std::vector<PixelArea> changed_areas(const Image& now, std::vector<std::uint8_t>& last,
                                     const std::vector<PixelArea>& within);

// The window pixels that the view pixels in `area` cover under placement `p`.
PixelArea window_area(const PixelArea& area, const ViewPlacement& p, int view_w, int view_h);

class ScaleBlit {
 public:
  // Draws the view pixels of `area` into `dst` (pitch in pixels), placed at `p`.
  void blit(const Image& view, const PixelArea& area, const ViewPlacement& p, const PixelLayout& layout,
            std::uint32_t* dst, int dst_pitch);

 private:
  void prepare_columns(const ViewPlacement& p, int view_w);

  std::vector<int> source_x_;  // per window column of the placement: the view column it shows
  ViewPlacement columns_for_{};
  int columns_view_w_ = 0;
  std::vector<std::uint32_t> row_;  // one view row in the window's layout
};

// Paints the window outside the placement in one colour.
void fill_letterbox(std::uint32_t* dst, int dst_pitch, int out_w, int out_h, const ViewPlacement& p,
                    std::uint32_t colour);

}  // namespace rt
