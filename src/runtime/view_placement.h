#pragma once
// Where the 640 x 400 view sits in a window: the largest whole scale that fits (nearest
// neighbour keeps the pixels square), or a fractional one when the window is smaller than
// the view; centred, the rest letterboxed.
namespace rt {

struct ViewPlacement {
  int x = 0, y = 0, w = 0, h = 0;
};

ViewPlacement place_view(int out_w, int out_h);

// The whole scale of the view for a new window on a desktop whose free area (the screen
// less its panels) is `usable_w` by `usable_h`: 2 where the window and its frame fit, else
// 1. A window larger than the screen would lose its title bar or its bottom rows. An
// unknown area (0 or less) gives 2.
int window_scale(int usable_w, int usable_h);

// A window position (in output pixels) as a view pixel, clamped to the view's edges.
void window_to_view(const ViewPlacement& p, double wx, double wy, double& vx, double& vy);

}  // namespace rt
