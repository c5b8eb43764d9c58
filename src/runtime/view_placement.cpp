#include "runtime/view_placement.h"

#include <algorithm>
#include <cmath>

#include "runtime/canvas.h"

namespace rt {

ViewPlacement place_view(int out_w, int out_h) {
  out_w = std::max(out_w, 1);
  out_h = std::max(out_h, 1);
  double scale = std::min(out_w / static_cast<double>(kViewWidth), out_h / static_cast<double>(kViewHeight));
  if (scale >= 1) scale = std::floor(scale);
  const int w = std::max(1, static_cast<int>(kViewWidth * scale));
  const int h = std::max(1, static_cast<int>(kViewHeight * scale));
  return ViewPlacement{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

int window_scale(int usable_w, int usable_h) {
  // Room for the frame the window manager draws around the window, which is not known
  // before the window is shown: a title bar and thin borders.
  constexpr int kFrameW = 16;
  constexpr int kFrameH = 48;
  constexpr int kLargest = 2;
  if (usable_w <= 0 || usable_h <= 0) return kLargest;
  for (int scale = kLargest; scale > 1; --scale) {
    if (kViewWidth * scale + kFrameW <= usable_w && kViewHeight * scale + kFrameH <= usable_h) return scale;
  }
  return 1;
}

void window_to_view(const ViewPlacement& p, double wx, double wy, double& vx, double& vy) {
  vx = std::clamp(std::floor((wx - p.x) * kViewWidth / p.w), 0.0, kViewWidth - 1.0);
  vy = std::clamp(std::floor((wy - p.y) * kViewHeight / p.h), 0.0, kViewHeight - 1.0);
}

}  // namespace rt
