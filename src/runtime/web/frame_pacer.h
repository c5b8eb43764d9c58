#pragma once
// The browser calls us once per display refresh, at whatever rate the display has; the
// game steps at a fixed 60 per second all the same. A 120 Hz display gets a step every
// other refresh, a 50 Hz one sometimes two.
namespace rt::web {

class FramePacer {
 public:
  explicit FramePacer(double steps_per_second = 60) : step_ms_(1000.0 / steps_per_second) {}
  // How many game steps are due at this moment (milliseconds, any origin).
  int due(double now_ms);

  // A hidden tab gets no refreshes; past this many missed steps the game resumes from the
  // moment it is seen again instead of racing through the gap.
  static constexpr int kMaxCatchUp = 4;

 private:
  double step_ms_;
  double next_ms_ = 0;
  bool started_ = false;
};

}  // namespace rt::web
