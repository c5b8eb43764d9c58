#pragma once
// The index's view: moves page by page (400 pixels, 48 a frame) on page keys, triggers,
// highlight moves across a page, drags of more than 64 pixels and the page buttons; its
// state tells the hub when a choice may be taken.
#include <nlohmann/json.hpp>

#include "runtime/instance.h"

namespace tv {

class swiper : public rt::Instance {
 public:
  static constexpr int kStarting = 0;
  static constexpr int kSettling = 1;
  static constexpr int kTravelling = 2;
  static constexpr int kAtRest = 3;

  const char* kind() const override { return "swiper"; }
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_pointer_released() override;
  void dump_fields(nlohmann::json& f) const override;

  int mState = kStarting;
  int mEnable = 0;
  double mSpeed = 48;
  double mDestX = -1;
  double mDestY = -1;
  int mClicked = 0;
  // Drag origin, in view pixels, so that the page moving under a held finger does not
  // count as a drag.
  double mMouseX = 0;
  double mMouseY = 0;
  double mSwipeWidth = 64;
  // 1 from the moment the drag in progress goes past the swipe width toward a page that
  // does not exist (above the first, below the last) until its release: that release
  // ends a swipe, not a tap, and opens no entry.
  int mSwipeNoPage = 0;

 private:
  void take_input();
  void travel();
  void start_drag_here();
};

}  // namespace tv
