#pragma once
// One box of the title logo: grows from a dot (unless the logo comes at full size), and
// ten seconds after it was built bursts upward and falls off the screen.
#include <nlohmann/json.hpp>

#include "runtime/instance.h"

namespace tv {

class boxlogo : public rt::Instance {
 public:
  static constexpr int kFullSize = 2;   // drawn at half the image: one 24-pixel cell
  static constexpr int kSmallest = 24;  // a 2-pixel dot
  static constexpr int kBurstFrames = 600;

  const char* kind() const override { return "boxlogo"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_outside_view() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override;

  int mAlarm1 = 3;
  int mDeel = kFullSize;  // the image is drawn at 1/mDeel of its size
};

}  // namespace tv
