#pragma once
// When the desktop runs its next frame. Frames keep to a fixed grid of 60 a second; a
// press that arrives between two grid points may pull the next frame forward to at once,
// but never ahead of the grid point before its own, so frames never average more than 60
// a second and the game, which counts time in frames, keeps its pace.
//
// While the screen is at rest the loop may sleep through a few grid points and then run
// the frames it owes back to back: each wake-up costs more than a still frame, and a
// press still wakes it at once, to a frame that comes first.
#include <cstdint>

namespace rt {

class FramePacer {
 public:
  // Frames that may gather while the screen is at rest.
  static constexpr int kRestFrames = 4;

  // Times are counter ticks; `tick` is the length of one frame in them.
  FramePacer(std::uint64_t start, double tick) : due_(static_cast<double>(start)), tick_(tick) {}

  // Whether the next frame may run now; `pressed` when a press is waiting for it.
  bool due(std::uint64_t now, bool pressed) const;
  // How long to sleep before the next frame, in the counter's ticks (0 when it is due);
  // `resting` lets frames gather.
  double wait(std::uint64_t now, bool pressed, bool resting = false) const;
  // Notes that a frame ran at `now`.
  void ran(std::uint64_t now);

 private:
  double earliest(bool pressed) const { return pressed ? due_ - tick_ : due_; }

  double due_;  // the grid point of the next frame
  double tick_;
};

}  // namespace rt
