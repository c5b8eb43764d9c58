#pragma once
// Drag to step: a drag that starts on the player figure and runs more than 16 pixels
// moves it one cell that way. Lives through the whole puzzle screen; under every scheme.
#include <nlohmann/json.hpp>

#include "runtime/instance.h"

namespace tv {

class swiper_player : public rt::Instance {
 public:
  const char* kind() const override { return "swiper_player"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& /*canvas*/) override {}
  void dump_fields(nlohmann::json& f) const override;

  int mClicked = 0;
  double mMouseX = 0;
  double mMouseY = 0;
  double mSwipeWidth = 16;
};

}  // namespace tv
