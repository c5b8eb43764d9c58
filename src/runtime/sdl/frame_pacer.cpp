#include "runtime/sdl/frame_pacer.h"

#include <algorithm>

namespace rt {
namespace {
// After a stall this long (a dragged window, a suspended laptop) the grid starts afresh
// instead of racing through the missed frames.
constexpr double kStallFrames = 5;
}  // namespace

bool FramePacer::due(std::uint64_t now, bool pressed) const {
  return static_cast<double>(now) >= earliest(pressed);
}

double FramePacer::wait(std::uint64_t now, bool pressed, bool resting) const {
  const double until = !pressed && resting ? due_ + (kRestFrames - 1) * tick_ : earliest(pressed);
  return std::max(0.0, until - static_cast<double>(now));
}

void FramePacer::ran(std::uint64_t now) {
  const double t = static_cast<double>(now);
  if (t - due_ > kStallFrames * tick_) due_ = t;
  due_ += tick_;
}

}  // namespace rt
