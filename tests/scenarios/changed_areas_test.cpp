// Every pixel a frame changes lies in the canvas's changed areas, on every screen and
// through every kind of change: the desktop copies only those areas to the window, so a
// pixel outside them would stay stale on screen. And a frame drawn only there is, pixel
// for pixel, the frame drawn whole: a twin of the game, given the same input, draws every
// frame whole beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "index/index_flow.h"
#include "play/pieces.h"
#include "vector/object.h"

namespace {

using test::GameRun;

class Watch {
 public:
  explicit Watch(GameRun& run) : run_(run) {}

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void tap(rt::Key k) {
    both([k](rt::Input& in) { in.key_held[static_cast<int>(k)] = in.key_pressed[static_cast<int>(k)] = true; });
    frame();
    both([k](rt::Input& in) { in.key_held[static_cast<int>(k)] = false; });
  }
  void click(double x, double y) {
    both([x, y](rt::Input& in) {
      in.pointer_x = x;
      in.pointer_y = y;
      in.pointer_pressed = in.pointer_held = true;
    });
    frame();
    both([](rt::Input& in) {
      in.pointer_held = false;
      in.pointer_released = true;
    });
    frame();
  }
  void point(double x, double y) {
    both([x, y](rt::Input& in) {
      in.pointer_x = x;
      in.pointer_y = y;
    });
    frame();
  }
  // The share of the view the last frame's changed areas hold.
  double last_share() const {
    long long covered = 0;
    for (const rt::PixelArea& a : canvas().changed()) covered += static_cast<long long>(a.x1 - a.x0) * (a.y1 - a.y0);
    return static_cast<double>(covered) / (rt::kViewWidth * rt::kViewHeight);
  }
  int changed_frames() const { return changed_frames_; }
  int told_apart() const { return told_apart_; }

 private:
  const rt::Canvas& canvas() const { return run_.world().canvas(); }
  template <class F>
  void both(F set) {
    set(run_.input());
    set(twin_.input());
  }

  void frame() {
    const std::vector<std::uint8_t> before = canvas().pixels().rgba;
    run_.frames(1);
    twin_.world().canvas().redraw_next();
    twin_.frames(1);
    const rt::Image& now = canvas().pixels();
    ASSERT_EQ(now.rgba, twin_.world().canvas().pixels().rgba)
        << "frame " << run_.world().frame() << " on " << run_.world().screen() << " is not the frame drawn whole";
    const auto& areas = canvas().changed();
    if (!run_.world().frame_changed()) {
      EXPECT_TRUE(areas.empty());
      ASSERT_EQ(now.rgba, before) << "frame " << run_.world().frame() << " changed pixels it said it kept";
      return;
    }
    ++changed_frames_;
    told_apart_ += last_share() < 1.0;
    for (int y = 0; y < now.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * now.width * 4;
      if (std::memcmp(now.rgba.data() + row, before.data() + row, static_cast<std::size_t>(now.width) * 4) == 0) continue;
      for (int x = 0; x < now.width; ++x) {
        if (std::memcmp(now.at(x, y), before.data() + row + x * 4, 4) == 0) continue;
        bool inside = false;
        for (const rt::PixelArea& a : areas) inside = inside || (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1);
        ASSERT_TRUE(inside) << "frame " << run_.world().frame() << " on " << run_.world().screen()
                            << " changed (" << x << ", " << y << ") outside its changed areas";
      }
    }
  }

  GameRun& run_;
  GameRun twin_;
  int changed_frames_ = 0;
  int told_apart_ = 0;
};

TEST(ChangedAreas, HoldEveryChangedPixelWithKeysThroughIntroIndexAndPuzzle) {
  GameRun run;
  Watch watch(run);
  // The logo, the scroller, the vector object's demo.
  bool object_seen = false;
  for (int i = 0; i < 3600 && !object_seen; ++i) {
    watch.frames(1);
    object_seen = tv::vector_object_exists(run.world());
  }
  ASSERT_TRUE(object_seen);
  watch.frames(600);
  watch.tap(rt::Key::Return);  // takes the object over
  watch.tap(rt::Key::Down);
  watch.frames(60);
  watch.tap(rt::Key::Escape);
  watch.frames(120);
  watch.tap(rt::Key::Return);  // the intro again, then the index
  watch.frames(40);
  watch.tap(rt::Key::Return);
  watch.frames(60);
  ASSERT_EQ(run.world().screen(), "index");
  watch.tap(rt::Key::PageDown);  // the pages scroll
  watch.frames(60);
  ASSERT_EQ(run.world().view_y, 400);
  watch.tap(rt::Key::Right);  // the cursor moves on a page seen from below its top
  watch.frames(10);
  watch.tap(rt::Key::Left);
  watch.frames(10);
  watch.tap(rt::Key::PageUp);
  watch.frames(60);
  watch.tap(rt::Key::Down);
  watch.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "puzzle");
  watch.frames(10);
  double largest_step = 0;
  for (rt::Key k : {rt::Key::Right, rt::Key::Right, rt::Key::Left, rt::Key::Down, rt::Key::Right}) {
    watch.tap(k);
    largest_step = std::max(largest_step, watch.last_share());
    watch.frames(3);
  }
  EXPECT_LT(largest_step, 0.25);  // a step is a few cells and the counter, not the view
  watch.tap(rt::Key::F1);
  watch.tap(rt::Key::F2);
  watch.frames(130);  // the clock ticks
  watch.tap(rt::Key::Escape);
  watch.frames(40);
  watch.tap(rt::Key::Up);
  watch.tap(rt::Key::Space);
  ASSERT_EQ(run.c().mCurrentPuzzle, 1);
  watch.tap(rt::Key::Right);  // solved: the banner
  watch.frames(60);
  watch.tap(rt::Key::Space);
  watch.frames(60);
  EXPECT_EQ(run.world().screen(), "index");
  EXPECT_GT(watch.told_apart(), watch.changed_frames() / 4);
}

TEST(ChangedAreas, HoldEveryChangedPixelWithTheMouseAndTheOnScreenPad) {
  GameRun run;
  Watch watch(run);
  watch.frames(31);
  for (int x = 0; x < 640; x += 37) watch.point(x, 0.61 * x);  // the game's pointer image moves
  watch.click(200, 200);
  watch.frames(60);
  ASSERT_EQ(run.world().screen(), "index");
  for (int y = 100; y < 300; y += 20) watch.point(150, y);
  watch.click(100, 240);  // entry 2
  ASSERT_EQ(run.world().screen(), "puzzle");
  watch.frames(10);
  watch.click(160 + 16, 352 + 16);  // the on-screen pad on
  watch.frames(10);
  const tv::player* p = run.world().first<tv::player>();
  ASSERT_NE(p, nullptr);
  watch.click(p->x + 48 + 24, p->y + 24);  // the cell to the right
  watch.click(p->x + 24, p->y + 48 + 24);  // a walk
  watch.frames(30);
  watch.click(16 + 16, 352 + 16);  // undo
  watch.frames(30);
  EXPECT_GT(watch.told_apart(), 0);
}

}  // namespace
