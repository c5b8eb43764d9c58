#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "runtime/web/web_input.h"

namespace {

using rt::Key;
using rt::web::FirstFinger;

TEST(WebKeys, BrowserKeysAsTheDesktopNamesThem) {
  struct Case {
    const char* key;
    const char* code;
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
      {"Shift", "ShiftLeft", std::nullopt},  {"F8", "F8", std::nullopt},
      {"\xc3\xa4", "Quote", std::nullopt},   {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::web::key_from_browser(c.key, c.code), c.want) << "key '" << c.key << "' code " << c.code;
  }
}

TEST(WebKeys, PageTakesGameKeysButLeavesShortcutsToTheBrowser) {
  for (const char* key : {"F1", "F3", "F5", "F7", " ", "ArrowUp", "Backspace", "PageUp"}) {
    EXPECT_TRUE(rt::web::page_takes_key(key, false)) << key;
    EXPECT_FALSE(rt::web::page_takes_key(key, true)) << "Ctrl/Cmd+" << key;
  }
  for (const char* key : {"Enter", "Escape", "a", "F11", "F12", "Tab"}) {
    EXPECT_FALSE(rt::web::page_takes_key(key, false)) << key;
  }
}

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
    PadFixture f;
    f.digital[index] = true;
    f.analog[index] = 1;
    rt::PadState state;
    rt::web::read_pad(state, f.sample());
    for (int b = 1; b <= rt::kPadButtons; ++b) {
      EXPECT_EQ(state.held[static_cast<std::size_t>(b)], b == game) << "index " << index << " button " << b;
    }
  }
}

TEST(WebPads, PressedOnlyOnTheFirstFrameAndTriggersPastHalfWay) {
  PadFixture f;
  rt::PadState state;
  f.digital[0] = true;
  f.analog[6] = 0.3;  // left trigger lightly touched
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
  EXPECT_FALSE(state.held[11]);
  EXPECT_EQ(state.axis_x, 0.0);
  EXPECT_EQ(state.axis_y, 1.0);
  s.axes = 1;
  rt::web::read_pad(state, s);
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
    double vx = -1, vy = -1;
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
  EXPECT_EQ(f.end(7), FirstFinger::Act::None);  // a cancel after the end
  EXPECT_EQ(f.move(7), FirstFinger::Act::None);
  EXPECT_EQ(f.start(8), FirstFinger::Act::Press);
}

}  // namespace
