#include "runtime/web/frame_pacer.h"

namespace rt::web {

int FramePacer::due(double now_ms) {
  if (!started_) {
    started_ = true;
    next_ms_ = now_ms;
  }
  // Refreshes come with a little jitter: a step due within a quarter of a step counts
  // as due now, so a 60 Hz display never skips one and then doubles up.
  const double slack = step_ms_ * 0.25;
  if (now_ms + slack < next_ms_) return 0;
  int n = 0;
  while (now_ms + slack >= next_ms_) {
    next_ms_ += step_ms_;
    if (++n > kMaxCatchUp) {
      next_ms_ = now_ms + step_ms_;
      return 1;
    }
  }
  return n;
}

}  // namespace rt::web
