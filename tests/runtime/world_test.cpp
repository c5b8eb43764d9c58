// The frame model: phase order, creation order, timers, removal, screens, restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/world.h"

namespace {

using Log = std::vector<std::string>;

// Writes each call it gets into a log shared with the test, so that one list shows the order
// across instances. Its on_draw only logs and puts no pixels on the canvas.
class Logger : public rt::Instance {
 public:
  Logger(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  const char* kind() const override { return "logger"; }
  void on_step() override { log_.push_back(name_ + ":step"); }
  void on_timer(int n) override {
    log_.push_back(name_ + ":timer" + std::to_string(n));
    // Set rearm and rearms_left together: a count left at 0 goes to -1 here, never meets the test
    // for 0, and the timer is armed again each time it fires.
    if (rearm > 0) {
      timer[n] = rearm;
      --rearms_left;
      if (rearms_left == 0) rearm = 0;
    }
  }
  void on_pointer_pressed() override { log_.push_back(name_ + ":pressed"); }
  void on_pointer_held() override { log_.push_back(name_ + ":held"); }
  void on_pointer_released() override { log_.push_back(name_ + ":released"); }
  void on_outside_view() override { log_.push_back(name_ + ":outside"); }
  void on_draw(rt::Canvas&) override { log_.push_back(name_ + ":draw"); }
  int rearm = 0;
  int rearms_left = 0;

 private:
  Log& log_;
  std::string name_;
};

// A second kind that does nothing, for queries by kind and for seeing what a screen change or
// restart removes.
class Other : public rt::Instance {
 public:
  const char* kind() const override { return "other"; }
};

// Member order matters: audio must exist before the world that is built with it. The log is
// destroyed before the world, so an instance must not write to it from a destructor.
struct Fixture {
  rt::SilentAudio audio;
  rt::World world{rt::Assets{}, rt::Storage{}, audio, rt::Platform{}};
  Log log;
};

TEST(World, AnInertInstanceIsOnlyDrawnAndFound) {
  Fixture f;
  rt::Sprite square;
  square.frame_width = square.frame_height = 10;
  auto& a = f.world.create<Logger>(-50, -50, f.log, "a");  // outside the view, moving
  a.inert = true;
  a.sprite = &square;
  // Would fire in the first frame if an inert instance's timers ran.
  a.timer[0] = 1;
  a.hspeed = 5;
  rt::Input in;
  in.pointer_pressed = in.pointer_held = true;
  f.world.run_frame(in);
  EXPECT_EQ(f.log, (Log{"a:draw"}));
  EXPECT_EQ(a.x, -50);
  // The 10 by 10 box starts at -50, so -45 lies inside it: an inert instance can still be found.
  EXPECT_EQ(f.world.at<Logger>(-45, -45), &a);
  a.inert = false;  // the timer was not counted down meanwhile
  f.world.run_frame(in);
  // The pointer calls arrive although the instance lies outside the view; they do not depend on
  // what is under the pointer.
  EXPECT_EQ(f.log, (Log{"a:draw", "a:timer0", "a:pressed", "a:held", "a:step", "a:outside", "a:draw"}));
}

TEST(World, PhasesRunInOrderAndInstancesInCreationOrder) {
  Fixture f;
  auto& a = f.world.create<Logger>(0, 0, f.log, "a");
  f.world.create<Logger>(0, 0, f.log, "b");
  a.timer[3] = 1;
  rt::Input in;
  in.pointer_pressed = in.pointer_held = true;
  f.world.run_frame(in);
  // Each phase goes through all instances before the next begins: b's press comes before a's hold.
  EXPECT_EQ(f.log, (Log{"a:timer3", "a:pressed", "b:pressed", "a:held", "b:held", "a:step", "b:step",
                       "a:draw", "b:draw"}));
}

TEST(World, TimersFireOnceAndCanBeRearmedByTheirHandler) {
  Fixture f;
  auto& a = f.world.create<Logger>(0, 0, f.log, "a");
  a.timer[0] = 2;
  a.rearm = 3;
  a.rearms_left = 1;
  int fired_at[3] = {0, 0, 0};
  int fires = 0;
  for (int frame = 1; frame <= 10; ++frame) {
    // Cleared each frame so that front() is this frame's first call; timers run before the other
    // phases.
    f.log.clear();
    f.world.run_frame({});
    if (!f.log.empty() && f.log.front() == "a:timer0") fired_at[fires++] = frame;
  }
  EXPECT_EQ(fires, 2);
  // A timer of 2 fires in frame 2. Its handler sets 3, which counts down in frames 3, 4 and 5 and
  // fires in the last. The single rearm is then used up, and the timer rests at -1.
  EXPECT_EQ(fired_at[0], 2);
  EXPECT_EQ(fired_at[1], 5);
  EXPECT_EQ(a.timer[0], -1);
}

// Timer 0's handler arms timer 1; a step arms timer 2; both wait the same three frames.
class Chain : public rt::Instance {
 public:
  const char* kind() const override { return "chain"; }
  void on_timer(int n) override {
    fired.push_back({n, world().frame()});
    // Runs in the middle of frame 1's timer phase, before timer 1's turn in that same phase.
    if (n == 0) timer[1] = 3;
  }
  void on_step() override {
    if (world().frame() == 1) timer[2] = 3;
  }
  std::vector<std::pair<int, std::uint64_t>> fired;
};

TEST(World, ATimerArmedByAnotherTimersHandlerStartsCountingNextFrame) {
  Fixture f;
  auto& c = f.world.create<Chain>(0, 0);
  c.timer[0] = 1;
  for (int i = 0; i < 6; ++i) f.world.run_frame({});
  using Fired = std::vector<std::pair<int, std::uint64_t>>;
  // Timers 1 and 2 both count in frames 2, 3 and 4. If timer 1 were also counted in the frame that
  // armed it, it would fire in frame 3.
  EXPECT_EQ(c.fired, (Fired{{0, 1}, {1, 4}, {2, 4}}));
}

// Removes another instance from within a step. It holds a reference to the test's pointer, not a
// copy, because the victim is created after it.
class Remover : public rt::Instance {
 public:
  explicit Remover(rt::Instance*& victim) : victim_(victim) {}
  const char* kind() const override { return "remover"; }
  void on_step() override {
    if (victim_) world().remove(*victim_);
    // Cleared so that a later step does not remove the same instance again.
    victim_ = nullptr;
  }

 private:
  rt::Instance*& victim_;
};

TEST(World, ARemovedInstanceGetsNoFurtherCalls) {
  Fixture f;
  rt::Instance* victim = nullptr;
  // Created before the victim so that its step runs first; the other way round the victim would
  // have logged a step already.
  f.world.create<Remover>(0, 0, victim);
  victim = &f.world.create<Logger>(0, 0, f.log, "v");
  f.world.run_frame({});
  // Neither the step nor the draw of the same frame reaches the removed instance.
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.world.count<Logger>(), 0);
}

TEST(World, QueriesByKindPointAndSetAside) {
  Fixture f;
  rt::Sprite square = rt::Sprite::blank("sq", 48, 48);
  auto& first = f.world.create<Other>(223, 56);
  first.sprite = &square;
  auto& second = f.world.create<Other>(271, 56);
  second.sprite = &square;
  f.world.create<Logger>(223, 56, f.log, "l");
  EXPECT_EQ(f.world.count<Other>(), 2);
  EXPECT_EQ(f.world.first<Other>(), &first);
  // The boxes cover x from 223 up to 271 and from 271 up to 319. So 270.9 belongs to the first,
  // and 271 is already the second's left edge.
  EXPECT_EQ(f.world.at<Other>(270.9, 103.9), &first);
  EXPECT_EQ(f.world.at<Other>(271, 60), &second);
  EXPECT_EQ(f.world.at<Other>(319, 60), nullptr);  // the box's right edge is outside it
  f.world.set_aside<Other>();
  EXPECT_EQ(f.world.count<Other>(), 0);
  EXPECT_EQ(f.world.at<Other>(230, 60), nullptr);
  // Instances set aside are hidden from the queries but stay in the world's list, ready for
  // restore().
  EXPECT_EQ(f.world.all().size(), 3u);
  f.world.restore<Other>();
  EXPECT_EQ(f.world.count<Other>(), 2);
}

// An interface a kind takes on, as a room below declares it for a kind above.
class Listening {
 public:
  virtual ~Listening() = default;
};
class Listener : public rt::Instance, public Listening {
 public:
  const char* kind() const override { return "listener"; }
};
// Inherits kind() and so also answers "other", yet first<Other>() below does not find it: that
// query goes by the exact class, not by the kind's name.
class LoudOther : public Other {};

TEST(World, FirstOfFindsAKindByWhatItDerivesFrom) {
  Fixture f;
  f.world.create<Logger>(0, 0, f.log, "l");
  EXPECT_EQ(f.world.first_of<Listening>(), nullptr);
  auto& derived = f.world.create<LoudOther>(0, 0);
  auto& a = f.world.create<Listener>(0, 0);
  auto& b = f.world.create<Listener>(0, 0);
  // Exact-kind queries do not see a derived kind; first_of does, in creation order.
  EXPECT_EQ(f.world.first<Other>(), nullptr);
  EXPECT_EQ(f.world.first_of<Other>(), &derived);
  EXPECT_EQ(f.world.first_of<Listening>(), static_cast<Listening*>(&a));
  f.world.remove(a);
  // The removal shows in queries at once, without a frame in between.
  EXPECT_EQ(f.world.first_of<Listening>(), static_cast<Listening*>(&b));
  f.world.set_aside<Listener>();
  EXPECT_EQ(f.world.first_of<Listening>(), nullptr);
}

TEST(World, MotionAndGravityAndTheOutsideNotice) {
  Fixture f;
  rt::Sprite square = rt::Sprite::blank("sq", 10, 10);
  auto& faller = f.world.create<Logger>(100, 385, f.log, "f");
  faller.sprite = &square;
  faller.hspeed = 2;
  faller.gravity = 1;  // pointing down (270 degrees)
  f.world.run_frame({});
  EXPECT_DOUBLE_EQ(faller.x, 102);
  EXPECT_NEAR(faller.y, 386, 1e-9);
  f.world.run_frame({});
  // Gravity adds 1 to the fall speed before each move: 385 + 1 = 386, then 386 + 2 = 388.
  EXPECT_NEAR(faller.y, 388, 1e-9);
  f.log.clear();
  // The next positions are 391, 395, 400 and 406, which takes the box past the view's 400 rows.
  for (int i = 0; i < 4; ++i) f.world.run_frame({});
  EXPECT_NE(std::find(f.log.begin(), f.log.end(), "f:outside"), f.log.end());
}

// A hub that survives screens, asks for a change in the middle of its step and logs.
class Hub : public rt::Instance {
 public:
  explicit Hub(Log& log) : log_(log) {}
  const char* kind() const override { return "hub"; }
  // Keeps the hub through a screen change, so the test's pointer to it stays good.
  bool persistent() const override { return true; }
  void on_screen_start() override {
    log_.push_back("start:" + world().screen());
    // Each screen start makes one, so a count of 1 after a change shows that the previous screen's
    // was removed.
    world().create<Other>(0, 0);
  }
  void on_step() override {
    if (go) {
      // Cleared before the request, so that a later step does not ask again.
      go = false;
      world().goto_screen("two");
      // Still logs the old screen: the request only takes effect once this handler has returned.
      log_.push_back("after-goto:" + world().screen());
    }
  }
  bool go = false;

 private:
  Log& log_;
};

TEST(World, AScreenChangeTakesEffectWhenTheHandlerReturns) {
  Fixture f;
  Hub* hub = nullptr;
  // The start function counts as a handler too: "one" is entered when it returns.
  f.world.start([&](rt::World& w) {
    hub = &w.create<Hub>(0, 0, f.log);
    w.goto_screen("one");
  });
  EXPECT_EQ(f.world.screen(), "one");
  EXPECT_EQ(f.world.count<Other>(), 1);
  hub->go = true;
  f.world.run_frame({});
  EXPECT_EQ(f.log, (Log{"start:one", "after-goto:one", "start:two"}));
  EXPECT_EQ(f.world.screen(), "two");
  EXPECT_EQ(f.world.count<Other>(), 1);  // the first screen's instance went
  EXPECT_EQ(f.world.count<Hub>(), 1);
}

TEST(World, RestartCreatesTheGameAnewAndEndStopsFrames) {
  Fixture f;
  int starts = 0;
  f.world.start([&](rt::World& w) {
    ++starts;
    w.create<Logger>(0, 0, f.log, "x");
  });
  // Not made by the start function, so a restart must lose it.
  f.world.create<Other>(0, 0);
  f.world.restart_game();
  f.world.run_frame({});  // applied at the next handler's end
  f.world.create<Other>(0, 0);
  f.world.restart_game();
  f.world.run_frame({});
  EXPECT_EQ(starts, 3);
  // The first start is not counted as a restart, hence 2 here against 3 starts.
  EXPECT_EQ(f.world.restarts(), 2);
  EXPECT_EQ(f.world.count<Other>(), 0);
  EXPECT_EQ(f.world.count<Logger>(), 1);
  f.world.end_game();
  const auto frame = f.world.frame();
  f.world.run_frame({});
  EXPECT_EQ(f.world.frame(), frame);
}

class Sequencer : public rt::Instance {
 public:
  const char* kind() const override { return "sequencer"; }
  std::vector<std::uint64_t> acted;
};

TEST(World, TimedSequenceMomentsActAtTheirOffsets) {
  Fixture f;
  auto& s = f.world.create<Sequencer>(0, 0);
  // The moments are listed out of order on purpose: offset 0 acts in the first frame and offset 3
  // in the fourth, whatever their places in the list.
  s.start_sequence({{3, [&] { s.acted.push_back(f.world.frame()); }},
                    {0, [&] { s.acted.push_back(f.world.frame()); }}});
  for (int i = 0; i < 6; ++i) f.world.run_frame({});
  EXPECT_EQ(s.acted, (std::vector<std::uint64_t>{1, 4}));
  EXPECT_FALSE(s.sequence_running());
}

TEST(Random, SameSeedSameNumbersAndRangeInclusive) {
  rt::Random a(7), b(7);
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 200; ++i) {
    int v = a.range(1, 3);
    // Both generators draw once a pass, which keeps them in step; an extra draw from one alone
    // would shift all later comparisons.
    EXPECT_EQ(v, b.range(1, 3));
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    saw_low |= v == 1;
    saw_high |= v == 3;
  }
  EXPECT_TRUE(saw_low && saw_high);
}

}  // namespace

namespace {

// Leaves drawing to the base class, which puts its sprite on the canvas; Logger would leave the
// canvas empty.
class Mover : public rt::Instance {
 public:
  const char* kind() const override { return "mover"; }
};

TEST(World, AFrameThatDrawsWhatTheLastDrewIsMarkedUnchanged) {
  Fixture f;
  rt::Image sheet(4, 4);
  for (auto& b : sheet.rgba) b = 255;
  rt::Sprite square = rt::Sprite::from_image("sq", sheet, 1);
  auto& m = f.world.create<Mover>(10, 10);
  m.sprite = &square;
  f.world.run_frame({});
  // There is no earlier frame to match, so the first counts as changed.
  EXPECT_TRUE(f.world.frame_changed());
  f.world.run_frame({});
  EXPECT_FALSE(f.world.frame_changed());
  m.x = 11;
  f.world.run_frame({});
  EXPECT_TRUE(f.world.frame_changed());
  EXPECT_EQ(f.world.canvas().pixels().at(11, 10)[0], 255);
  // The sprite now covers columns 11 to 14, so the column it left must be back to the background.
  EXPECT_EQ(f.world.canvas().pixels().at(10, 10)[0], 0);
}

}  // namespace
