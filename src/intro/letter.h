#pragma once
// One letter of the sine scroller: runs left 2 pixels a frame, riding the wave and tilting
// with it, or flat along the bottom while the vector object is shown.
#include <nlohmann/json.hpp>

#include "runtime/instance.h"

namespace tv {

class letter : public rt::Instance {
 public:
  static constexpr double kBaseY = 264;
  static constexpr double kFlatY = 368;
  static constexpr double kWaveHeight = 70;
  static constexpr double kMaxTilt = 24;        // degrees
  static constexpr double kLeftEdge = -32;      // gone once its x is below this
  static constexpr double kPhaseStep = 0.03490658503988659;  // 2 degrees a frame

  const char* kind() const override { return "letter"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override;

  double mBaseY = kBaseY;
  double mA = 0;  // its own phase, radians
};

}  // namespace tv
