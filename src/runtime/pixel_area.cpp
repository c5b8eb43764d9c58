/*
 * Bounds two rectangles with one, and shortens a list by replacing pairs with their bounding
 * rectangle, which may also cover pixels neither had.
 */
#include "runtime/pixel_area.h"

#include <algorithm>

namespace rt {
namespace {

long long area_of(const PixelArea& a) { return static_cast<long long>(a.x1 - a.x0) * (a.y1 - a.y0); }

}  // namespace

PixelArea joined(const PixelArea& a, const PixelArea& b) {
  return PixelArea{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void join_down_to(std::vector<PixelArea>& areas, std::size_t most) {
  // Even with `most` at 0, one rectangle stays.
  while (areas.size() > most && areas.size() > 1) {
    std::size_t best_i = 0, best_j = 1;
    long long best = -1;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        // Joining (0,0)-(2,2) with (4,0)-(6,2) covers 12 pixels instead of 8, so extra is 4.
        const long long extra = area_of(joined(areas[i], areas[j])) - area_of(areas[i]) - area_of(areas[j]);
        if (best < 0 || extra < best) {
          best = extra;
          best_i = i;
          best_j = j;
        }
      }
    }
    areas[best_i] = joined(areas[best_i], areas[best_j]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(best_j));
  }
}

}  // namespace rt
