#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/sdl/frame_pacer.h"

namespace {

constexpr double kTick = 1000;

// Runs the pacer as the desktop loop does, one counter tick at a time, with presses at the
// given moments; gives the times at which frames ran.
std::vector<std::uint64_t> frames_run(std::uint64_t until, const std::vector<std::uint64_t>& presses) {
  rt::FramePacer pacer(0, kTick);
  std::vector<std::uint64_t> frames;
  std::size_t next_press = 0;
  bool pressed = false;
  for (std::uint64_t now = 0; now <= until; ++now) {
    if (next_press < presses.size() && presses[next_press] == now) {
      pressed = true;
      ++next_press;
    }
    if (!pacer.due(now, pressed)) continue;
    pacer.ran(now);
    frames.push_back(now);
    pressed = false;
  }
  return frames;
}

TEST(FramePacer, AtRestFramesKeepTheGrid) {
  const auto frames = frames_run(10 * 1000, {});
  ASSERT_EQ(frames.size(), 11u);
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], i * 1000);
}

TEST(FramePacer, APressBetweenFramesIsSeenAtOnce) {
  // Pressed 300 ticks after a frame: the next frame runs then, not 700 ticks later, and
  // the frame after it still comes at its grid point.
  const auto frames = frames_run(3000, {1300});
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1000, 1300, 3000}));
}

TEST(FramePacer, PressesFasterThanFramesNeverRaiseTheRate) {
  std::vector<std::uint64_t> presses;
  for (std::uint64_t t = 1; t < 100 * 1000; t += 170) presses.push_back(t);
  const auto frames = frames_run(100 * 1000, presses);
  EXPECT_LE(frames.size(), 102u);
  // Frame n never runs before grid point n - 1.
  for (std::size_t n = 1; n < frames.size(); ++n) EXPECT_GE(frames[n], (n - 1) * 1000) << n;
}

TEST(FramePacer, AtRestFramesGatherButAPressIsSeenAtOnce) {
  rt::FramePacer pacer(0, kTick);
  pacer.ran(0);
  // At rest the sleep lasts until the last frame that may gather is due...
  EXPECT_DOUBLE_EQ(pacer.wait(10, false, true), (rt::FramePacer::kRestFrames) * 1000 - 10);
  EXPECT_DOUBLE_EQ(pacer.wait(10, false, false), 990);
  // ...then the owed frames are all due at once, on their grid, no more of them.
  const std::uint64_t woke = rt::FramePacer::kRestFrames * 1000;
  int owed = 0;
  while (pacer.due(woke, false)) {
    pacer.ran(woke);
    ++owed;
  }
  EXPECT_EQ(owed, rt::FramePacer::kRestFrames);
  // A press during the rest wakes to a frame at once.
  EXPECT_DOUBLE_EQ(pacer.wait(woke + 10, true, true), 0);
  EXPECT_TRUE(pacer.due(woke + 10, true));
}

TEST(FramePacer, AfterAStallTheGridStartsAfresh) {
  rt::FramePacer pacer(0, kTick);
  pacer.ran(0);
  ASSERT_TRUE(pacer.due(20 * 1000, false));
  pacer.ran(20 * 1000);
  EXPECT_FALSE(pacer.due(20 * 1000 + 10, false));
  EXPECT_DOUBLE_EQ(pacer.wait(20 * 1000 + 10, false), 990);
}

}  // namespace
