/*
 * Checks the fixed-width number text together with the clock and move text: cutting drops leading
 * digits, and 999 is the first value replaced by a marker.
 */
#include <gtest/gtest.h>

#include "state/text_format.h"

namespace {

TEST(TextFormat, NumbersAreZeroFilledAndCutFromTheLeft) {
  EXPECT_EQ(tv::pad3(5), "005");
  EXPECT_EQ(tv::pad3(1234), "234");
  EXPECT_EQ(tv::pad3(1000), "000");
  EXPECT_EQ(tv::pad_zero5(7, 2), "07");
  EXPECT_EQ(tv::pad_zero5(42, 3), "042");
  // Five digits are the ceiling: asked for nine, 123456 still loses its leading 1.
  EXPECT_EQ(tv::pad_zero5(123456, 9), "23456");
}

TEST(TextFormat, TimesAndMoves) {
  struct Case { long long t; const char* text; };
  for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{65, "01:05"},
                        Case{998, "16:38"}, Case{999, "XX:XX"}, Case{5000, "XX:XX"}}) {
    EXPECT_EQ(tv::get_time(c.t), c.text) << c.t;
  }
  EXPECT_EQ(tv::get_moves(998), "998");
  EXPECT_EQ(tv::get_moves(999), "MAX");
}

}  // namespace
