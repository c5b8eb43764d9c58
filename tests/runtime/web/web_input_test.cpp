/*
 * Checks how browser events turn into the game's input: key names, gamepad samples, page
 * coordinates, touches, and the spreading of events over frames. Keys and coordinates are plain
 * conversions tested from tables, while pads and fingers carry state from one call to the next, so
 * the order of calls in their tests matters. The last part sends page events through PageInput
 * into an Input: take() lets an event in at once or holds it back. A frame then ends with the
 * input's next_frame() followed by the page's, which lets in what waited.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/web/web_input.h"

namespace {

using rt::Key;
using rt::web::FirstFinger;

TEST(WebKeys, BrowserKeysAsTheDesktopNamesThem) {
  struct Case {
    const char* key;
    const char* code;
    // nullopt means the game has no such key, as for F10 or Shift on its own.
    std::optional<Key> want;
  };
  const Case cases[] = {
      {"ArrowLeft", "ArrowLeft", Key::Left}, {"ArrowDown", "ArrowDown", Key::Down},
      {" ", "Space", Key::Space},            {"Enter", "Enter", Key::Return},
      {"Enter", "NumpadEnter", Key::Return}, {"Escape", "Escape", Key::Escape},
      {"Backspace", "Backspace", Key::Backspace}, {"F5", "F5", Key::F5},
      {"F7", "F7", Key::F7},                 {"PageDown", "PageDown", Key::PageDown},
      {"a", "KeyA", Key::A},                 {"A", "KeyA", Key::A},  // with Shift
      {"q", "KeyA", Key::Q},                 // a French keyboard: the letter wins
      {"!", "Digit1", Key::Num1},            // Shift+1 is still the 1 key
      {"Esc", "", Key::Escape},              // an old browser's name
      {"F8", "F8", Key::F8},                 {"F9", "F9", Key::F9},
      {"F10", "F10", std::nullopt},
      {"Shift", "ShiftLeft", std::nullopt},
      {"\xc3\xa4", "Quote", std::nullopt},   {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::web::key_from_browser(c.key, c.code), c.want) << "key '" << c.key << "' code " << c.code;
  }
}

// The page's own buttons send a key by its browser name; it must come back as that key.
TEST(WebKeys, EveryNamedKeyComesBackAsItself) {
  int named = 0;
  for (int i = 0; i < rt::kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    const std::string_view name = rt::web::browser_key_name(key);
    // An empty name marks a key the page cannot send by name, such as a letter, so there is
    // nothing to bring back.
    if (name.empty()) continue;
    ++named;
    // The code is left empty, so the name alone has to be enough.
    EXPECT_EQ(rt::web::key_from_browser(name, ""), key) << name;
  }
  // The round trip alone would also pass with an outdated name the reader still accepts, as it
  // accepts "Esc", so the current spelling is checked directly.
  EXPECT_EQ(rt::web::browser_key_name(Key::Left), "ArrowLeft") << "today's name, not an old browser's";
  EXPECT_EQ(rt::web::browser_key_name(Key::F3), "F3");
  EXPECT_EQ(rt::web::browser_key_name(Key::A), "") << "a letter's key depends on the layout";
  // Guards against the loop passing because it skipped too much; giving another key a name means
  // raising this count.
  EXPECT_EQ(named, 19);
}

// The second argument says whether Ctrl or Cmd is down. Being a game key is not enough to be
// taken: Enter, Escape and "a" map to keys in the first test, yet are left to the browser here.
TEST(WebKeys, PageTakesGameKeysButLeavesShortcutsToTheBrowser) {
  for (const char* key : {"F1", "F3", "F5", "F7", "F8", "F9", " ", "ArrowUp", "Backspace", "PageUp"}) {
    EXPECT_TRUE(rt::web::page_takes_key(key, false)) << key;
    EXPECT_FALSE(rt::web::page_takes_key(key, true)) << "Ctrl/Cmd+" << key;
  }
  for (const char* key : {"Enter", "Escape", "a", "F11", "F12", "Tab"}) {
    EXPECT_FALSE(rt::web::page_takes_key(key, false)) << key;
  }
}

// Backing storage for a pad with 17 buttons and 4 axes, at rest until a test changes it. The
// sample refers to these arrays instead of holding its own, so the fixture must outlive it.
struct PadFixture {
  double analog[17] = {};
  bool digital[17] = {};
  double axis[4] = {};
  rt::web::PadSample sample() {
    rt::web::PadSample s;
    s.connected = true;
    s.buttons = 17;
    s.analog = analog;
    s.digital = digital;
    s.axes = 4;
    s.axis = axis;
    return s;
  }
};

TEST(WebPads, StandardLayoutAsTheGameNumbersIt) {
  // Standard-mapping index -> the game's button number.
  const std::pair<int, int> cases[] = {{2, 1},  {0, 2},  {1, 3},  {3, 4},  {4, 5},
                                       {5, 6},  {10, 9}, {11, 10}, {15, 11}, {12, 12},
                                       {14, 13}, {13, 14}};
  for (auto [index, game] : cases) {
    // Fixture and state are new for each index; a button held over from the previous case would
    // break the check that the others are up.
    PadFixture f;
    f.digital[index] = true;
    f.analog[index] = 1;
    rt::PadState state;
    rt::web::read_pad(state, f.sample());
    // The game's buttons count from 1. With index 15 down, held[11] must be true and the rest
    // false.
    for (int b = 1; b <= rt::kPadButtons; ++b) {
      EXPECT_EQ(state.held[static_cast<std::size_t>(b)], b == game) << "index " << index << " button " << b;
    }
  }
}

// One state goes through three reads, because a press is the difference between this read and the
// one before. Button 2 is pressed in the first read and only held in the second.
TEST(WebPads, PressedOnlyOnTheFirstFrameAndTriggersPastHalfWay) {
  PadFixture f;
  rt::PadState state;
  f.digital[0] = true;
  f.analog[6] = 0.3;  // left trigger lightly touched
  // The digital flag is set at 0.3 and the trigger must still count as up: for triggers the analog
  // value decides.
  f.digital[6] = true;
  rt::web::read_pad(state, f.sample());
  EXPECT_TRUE(state.pressed[2]);
  EXPECT_FALSE(state.held[7]);
  f.analog[6] = 0.8;
  rt::web::read_pad(state, f.sample());
  EXPECT_FALSE(state.pressed[2]);
  EXPECT_TRUE(state.held[2]);
  EXPECT_TRUE(state.pressed[7]);
  f.digital[0] = false;
  rt::web::read_pad(state, f.sample());
  EXPECT_FALSE(state.held[2]);
  // The trigger is still at 0.8, but it was already held in the read before, so it is no new
  // press.
  EXPECT_FALSE(state.pressed[7]);
}

TEST(WebPads, ShortPadsAndBadAxesAreSafe) {
  PadFixture f;
  f.digital[15] = true;  // beyond what the pad says it has
  f.axis[0] = std::numeric_limits<double>::quiet_NaN();
  f.axis[1] = 3.0;
  auto s = f.sample();
  s.buttons = 4;
  rt::PadState state;
  rt::web::read_pad(state, s);
  // Index 15 would be button 11, but with a button count of 4 it must not be read.
  EXPECT_FALSE(state.held[11]);
  // NaN becomes the centre, and 3.0 is cut to the end of the range.
  EXPECT_EQ(state.axis_x, 0.0);
  EXPECT_EQ(state.axis_y, 1.0);
  s.axes = 1;
  rt::web::read_pad(state, s);
  // A missing axis goes back to 0 and does not keep the 1.0 from the read before.
  EXPECT_EQ(state.axis_y, 0.0);
}

TEST(WebPointer, PagePointsMapToViewPixelsClampedToTheView) {
  // The canvas drawn at 1.5 times, 100 CSS pixels down the page.
  const rt::web::CanvasRect rect{0, 100, 960, 600};
  struct Case {
    double px, py, vx, vy;
  } cases[] = {
      {0, 100, 0, 0},     {480, 400, 320, 200}, {959, 699, 639, 399},
      {-50, 20, 0, 0},    {2000, 900, 639, 399}, {1.4, 101.4, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at -1, which no case expects, shows up a result that was never written.
    double vx = -1, vy = -1;
    // For the point (959, 699), 959 / 1.5 = 639.3 and (699 - 100) / 1.5 = 399.3, cut down to 639
    // and 399. Points off the canvas end at the nearest edge pixel.
    rt::web::page_to_view(rect, c.px, c.py, vx, vy);
    EXPECT_EQ(vx, c.vx) << c.px << "," << c.py;
    EXPECT_EQ(vy, c.vy) << c.px << "," << c.py;
  }
  // A canvas with no size yet keeps the last position rather than dividing by zero.
  double vx = 100, vy = 50;
  rt::web::page_to_view({0, 0, 0, 0}, 10, 10, vx, vy);
  EXPECT_EQ(vx, 100);
  EXPECT_EQ(vy, 50);
}

TEST(WebTouch, OnlyTheFirstFingerActsUntilItLifts) {
  FirstFinger f;
  EXPECT_EQ(f.start(7), FirstFinger::Act::Press);
  EXPECT_EQ(f.start(8), FirstFinger::Act::None);  // a second finger
  EXPECT_EQ(f.move(8), FirstFinger::Act::None);
  EXPECT_EQ(f.move(7), FirstFinger::Act::Move);
  EXPECT_EQ(f.end(8), FirstFinger::Act::None);
  EXPECT_EQ(f.end(7), FirstFinger::Act::Release);
  // The finger was forgotten at its release, so a late cancel cannot release twice.
  EXPECT_EQ(f.end(7), FirstFinger::Act::None);  // a cancel after the end
  EXPECT_EQ(f.move(7), FirstFinger::Act::None);
  // Having been ignored earlier does not count against finger 8: once the first has lifted, a new
  // start is a press.
  EXPECT_EQ(f.start(8), FirstFinger::Act::Press);
}

}  // namespace

namespace {

using rt::web::PageEvent;
using T = PageEvent::Type;

PageEvent key_ev(T type, Key k) { return PageEvent{type, k, 0, 0}; }
// Space only fills the key field; the pointer cases below expect no key from it.
PageEvent pointer_ev(T type, double x, double y) { return PageEvent{type, Key::Space, x, y}; }

// What the game sees in each frame: presses, releases and the pointer, one line a frame.
std::vector<std::string> frames_seen(const std::vector<PageEvent>& events, int frames) {
  rt::Input input;
  rt::web::PageInput page;
  // Every event is taken before the first frame is looked at, as if they all arrived between two
  // frames.
  for (const PageEvent& e : events) page.take(input, e);
  std::vector<std::string> seen;
  for (int f = 0; f < frames; ++f) {
    std::string s;
    // Keys are written in the order of their enum values, not the order struck, so the expected
    // strings must follow that order too.
    for (int k = 0; k < rt::kKeyCount; ++k) {
      if (input.key_pressed[static_cast<std::size_t>(k)]) s += "press" + std::to_string(k) + " ";
      if (input.key_held[static_cast<std::size_t>(k)]) s += "held" + std::to_string(k) + " ";
    }
    if (input.pointer_pressed) s += "down ";
    if (input.pointer_held) s += "hold ";
    if (input.pointer_released) s += "up ";
    s += std::to_string(static_cast<int>(input.pointer_x)) + "," + std::to_string(static_cast<int>(input.pointer_y));
    seen.push_back(s);
    // The input first drops the presses and releases of the frame just seen, then the page lets in
    // what waited. The other way round, the new presses would be wiped before a frame saw them.
    input.next_frame();
    page.next_frame(input);
  }
  return seen;
}

// A second press of a key needs a frame of its own, but the release before it does not. For down,
// up, down the first frame shows a press, the second takes the release and the new press together
// and shows a press again, and the third shows only the hold.
TEST(WebPageInput, EachPressAndItsReleaseGetAFrameOfTheirOwn) {
  const int down = static_cast<int>(Key::Down), right = static_cast<int>(Key::Right);
  struct Case {
    const char* what;
    std::vector<PageEvent> events;  // all between two frames
    std::vector<std::string> want;  // frame by frame
  };
  const Case cases[] = {
      {"a quick key tap is seen held, then let go",
       {key_ev(T::KeyDown, Key::Down), key_ev(T::KeyUp, Key::Down)},
       {"press" + std::to_string(down) + " held" + std::to_string(down) + " 0,0", "0,0"}},
      {"the same key twice moves twice",
       {key_ev(T::KeyDown, Key::Down), key_ev(T::KeyUp, Key::Down), key_ev(T::KeyDown, Key::Down)},
       {"press" + std::to_string(down) + " held" + std::to_string(down) + " 0,0",
        "press" + std::to_string(down) + " held" + std::to_string(down) + " 0,0",
        "held" + std::to_string(down) + " 0,0"}},
      {"two keys in the order struck",
       {key_ev(T::KeyDown, Key::Right), key_ev(T::KeyDown, Key::Down)},
       {"press" + std::to_string(right) + " held" + std::to_string(right) + " 0,0",
        "held" + std::to_string(right) + " press" + std::to_string(down) + " held" + std::to_string(down) + " 0,0"}},
      {"a quick click is held for a frame where it went down, and lifts where it went up",
       {pointer_ev(T::PointerDown, 10, 20), pointer_ev(T::PointerUp, 30, 40)},
       {"down hold 10,20", "up 30,40", "30,40"}},
      {"moves behind a waiting lift wait with it; only the last counts",
       {pointer_ev(T::PointerDown, 10, 20), pointer_ev(T::PointerUp, 10, 20), pointer_ev(T::PointerMove, 50, 60),
        pointer_ev(T::PointerMove, 70, 80)},
       {"down hold 10,20", "up 70,80"}},
      {"a move and a lift in a later frame than the press go in at once",
       {pointer_ev(T::PointerMove, 5, 5)},
       {"5,5"}},
  };
  for (const Case& c : cases) {
    // Only as many frames run as the case has lines, so anything later goes unchecked; add a line
    // to look further.
    EXPECT_EQ(frames_seen(c.events, static_cast<int>(c.want.size())), c.want) << c.what;
  }
}

TEST(WebPageInput, WhatWaitsIsForgottenWhenThePageLosesFocus) {
  rt::Input input;
  rt::web::PageInput page;
  page.take(input, key_ev(T::KeyDown, Key::Left));
  page.take(input, key_ev(T::KeyDown, Key::Right));
  // Left took this frame's press, so Right has to wait for the next one.
  EXPECT_TRUE(page.waiting());
  page.clear();
  input.next_frame();
  // Without the clear(), this call would let Right in.
  page.next_frame(input);
  EXPECT_FALSE(input.pressed(Key::Right));
  // And a press after that goes in at once.
  page.take(input, key_ev(T::KeyDown, Key::Up));
  EXPECT_TRUE(input.pressed(Key::Up));
}

}  // namespace
