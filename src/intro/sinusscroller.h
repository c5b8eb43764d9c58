#pragma once
// The sine scroller: every 8 frames it sends one letter of its text in from the right;
// at the end of the first text it brings in the vector object and goes on with the second.
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/instance.h"
#include "runtime/world.h"

namespace tv {

class sinusscroller : public rt::Instance {
 public:
  static constexpr int kLetterFrames = 8;
  static constexpr double kLetterX = 656;  // one glyph beyond the right edge
  static constexpr double kLetterY = 264;
  static constexpr double kInterval = 0.15707963267948966;  // 9 degrees from letter to letter
  static constexpr double kCreditsStop = 576;                // mSinusX stops rising above this

  const char* kind() const override { return "sinusscroller"; }
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void dump_fields(nlohmann::json& f) const override;

  std::string mText;
  int mIndex = 1;  // from 1
  int mAlarm = kLetterFrames;
  double mInterval = kInterval;

 private:
  void emit_letter();
};

// A new scroller in place of any still running.
void start_scroller(rt::World& world);
// The scroller and every letter go (the intro's reset).
void remove_scroller(rt::World& world);

}  // namespace tv
