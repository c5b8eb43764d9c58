/*
 * Feeds FramePacer made-up refresh times in milliseconds and adds up the game steps that due()
 * says to run. The pacer remembers earlier calls, so times must continue from one call to the next
 * and each case needs a fresh pacer.
 */
#include <gtest/gtest.h>

#include "runtime/web/frame_pacer.h"

namespace {

// Steps run in one second of refreshes at the given rate, with the largest in one refresh.
std::pair<int, int> one_second(rt::web::FramePacer& pacer, double hz, double start_ms = 0) {
  int total = 0, most = 0;
  for (int i = 0; i < static_cast<int>(hz); ++i) {
    const int n = pacer.due(start_ms + i * 1000.0 / hz);
    total += n;
    most = std::max(most, n);
  }
  return {total, most};
}

TEST(FramePacer, SixtyStepsASecondOnAnyDisplay) {
  struct Case {
    double hz;
    int most_per_refresh;
  } cases[] = {{60, 1}, {120, 1}, {144, 1}, {50, 2}, {30, 2}};
  for (const auto& c : cases) {
    rt::web::FramePacer pacer;
    one_second(pacer, c.hz);  // settle
    // The first pass ended just short of 1000 ms, so this one carries on without a gap.
    const auto [total, most] = one_second(pacer, c.hz, 1000);
    EXPECT_NEAR(total, 60, 1) << c.hz << " Hz";
    EXPECT_EQ(most, c.most_per_refresh) << c.hz << " Hz";
  }
}

TEST(FramePacer, JitterAroundSixtyHertzNeitherSkipsNorDoubles) {
  rt::web::FramePacer pacer;
  const double step = 1000.0 / 60;
  for (int i = 0; i < 600; ++i) {
    // The gaps alternate between about 19.7 and 13.7 ms, yet each refresh must still give one
    // step.
    const double jitter = (i % 2 ? 1.5 : -1.5);
    ASSERT_EQ(pacer.due(i * step + jitter), 1) << "refresh " << i;
  }
}

TEST(FramePacer, AHiddenTabResumesWithoutRacingThroughTheGap) {
  rt::web::FramePacer pacer;
  one_second(pacer, 60);
  // The last refresh was near 983 ms; catching up in full would take about 3541 steps.
  EXPECT_EQ(pacer.due(60000), 1);  // a minute later
  EXPECT_EQ(pacer.due(60000 + 1000.0 / 60), 1);
  EXPECT_EQ(pacer.due(60000 + 2000.0 / 60), 1);
}

}  // namespace
