// The four input questions over pads and keys, and the pointer image rules.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "input/input_mapping.h"
#include "runtime/world.h"

namespace {

// A bare world that holds one frame's input, and the globals the questions read.
struct Questions {
  rt::SilentAudio audio;
  rt::World world{rt::Assets{}, rt::Storage{}, audio, rt::Platform{}};
  tv::Globals g;
  // Kept from frame to frame: a pressed flag stays set in later frames until a test clears it.
  rt::Input in;

  void connect(int slot) {
    // Both sides are needed: the world's pad data, and the game's own flag, which decides whether
    // the joystick questions ask the slot.
    in.pads[slot].connected = true;
    g.mGamepad[slot] = 1;
  }
  // The questions read the input of the last frame run, so a change to in counts from the next
  // call.
  void frame() { world.run_frame(in); }
};

TEST(InputMapping, TheLowestConnectedSlotAnswersAndIsRemembered) {
  Questions q;
  q.connect(3);
  q.connect(7);
  q.in.pads[3].pressed[2] = q.in.pads[7].pressed[2] = true;
  q.in.pads[1].pressed[2] = true;  // not connected as far as the game knows
  q.frame();
  EXPECT_EQ(tv::joystick_press(q.world, q.g, 2), 1);
  // Slot 7 has button 2 pressed as well, but the lower slot wins.
  EXPECT_EQ(q.g.mGamepadID, 3);
  // A later question that only slot 7 answers moves the remembered slot.
  q.in.pads[7].held[5] = true;
  q.frame();
  EXPECT_EQ(tv::joystick_check(q.world, q.g, 5), 1);
  EXPECT_EQ(q.g.mGamepadID, 7);
}

TEST(InputMapping, NoAnswerAndNoButtonLeaveTheRememberedSlot) {
  Questions q;
  q.connect(0);
  // 4 is neither the start value -1 nor slot 0, so a stray write to the remembered slot would
  // show.
  q.g.mGamepadID = 4;
  q.in.pads[0].held.fill(true);
  q.in.pads[0].pressed.fill(true);
  q.frame();
  for (int n : {0, 15, -1, 99}) {
    EXPECT_EQ(tv::joystick_check(q.world, q.g, n), 0) << n;
    EXPECT_EQ(tv::joystick_press(q.world, q.g, n), 0) << n;
    EXPECT_EQ(tv::gamepad_button_index(n), -1) << n;
  }
  EXPECT_EQ(q.g.mGamepadID, 4);
  // A pad lost (flag back to 0) is no longer asked.
  q.g.mGamepad[0] = 0;
  // Slot 0 still reports button 2 as pressed, as no new frame ran; the cleared flag alone silences
  // it.
  EXPECT_EQ(tv::joystick_press(q.world, q.g, 2), 0);
  EXPECT_EQ(q.g.mGamepadID, 4);
}

TEST(InputMapping, SlotsOfTwelveAndAboveAreNeverRead) {
  Questions q;
  q.in.pads[12].connected = q.in.pads[15].connected = true;
  q.in.pads[12].pressed[2] = q.in.pads[15].pressed[2] = true;
  q.frame();
  EXPECT_EQ(tv::joystick_press(q.world, q.g, 2), 0);
  EXPECT_EQ(q.g.mGamepadID, -1);
}

// 11 is right, 12 up, 13 left and 14 down, with y growing downwards. An axis has to pass 0.35, not
// just reach it, and a diagonal such as (0.9, 0.9) answers right and down at once. The stick does
// not stand in for other buttons, as n = 2 shows.
TEST(InputMapping, TheLeftStickCountsForHeldButNeverForPressed) {
  struct Case { double x, y; int n; int held; };
  const Case cases[] = {
      {0.36, 0, 11, 1},  {0.35, 0, 11, 0},   {-0.36, 0, 13, 1}, {-0.35, 0, 13, 0},
      {0, -0.36, 12, 1}, {0, -0.35, 12, 0},  {0, 0.36, 14, 1},  {0, 0.35, 14, 0},
      {0.9, 0.9, 11, 1}, {0.9, 0.9, 14, 1},  {0.9, 0.9, 13, 0}, {0.9, 0.9, 12, 0},
      {1, 0, 2, 0},
  };
  for (const auto& k : cases) {
    Questions q;
    q.connect(2);
    q.in.pads[2].axis_x = k.x;
    q.in.pads[2].axis_y = k.y;
    q.frame();
    EXPECT_EQ(tv::joystick_check(q.world, q.g, k.n), k.held) << k.x << "," << k.y << " n=" << k.n;
    EXPECT_EQ(tv::joystick_press(q.world, q.g, k.n), 0) << k.x << "," << k.y << " n=" << k.n;
    EXPECT_EQ(tv::check_left_axis(q.world, 2, k.n), k.held);
  }
  Questions q;
  // Slot -1, the remembered slot before a pad has answered, is accepted and gives 0.
  EXPECT_EQ(tv::check_left_axis(q.world, -1, 11), 0);
}

TEST(InputMapping, KeysAnswerOnlyUnderKeyboardAndPointerSchemes) {
  Questions q;
  q.in.key_held[static_cast<int>(rt::Key::Left)] = q.in.key_pressed[static_cast<int>(rt::Key::Left)] = true;
  q.in.key_held[static_cast<int>(rt::Key::F7)] = q.in.key_pressed[static_cast<int>(rt::Key::F7)] = true;
  q.in.key_held[static_cast<int>(rt::Key::F8)] = q.in.key_pressed[static_cast<int>(rt::Key::F8)] = true;
  q.connect(0);
  q.in.pads[0].pressed[1] = true;
  q.frame();
  for (int scheme : {-2, -1, 0, 1, 2, 3, 4, 5}) {
    q.g.mController = scheme;
    // Keys count under 0 (keyboard) and 5 (pointer); the pad schemes 1 to 4 and the negative
    // values give 0.
    const int expected = scheme == 0 || scheme == 5;
    EXPECT_EQ(tv::key_check(q.world, q.g, "vk_left"), expected) << scheme;
    EXPECT_EQ(tv::key_press(q.world, q.g, "vk_left"), expected) << scheme;
    EXPECT_EQ(tv::key_check(q.world, q.g, "vk_f7"), expected) << scheme;
    EXPECT_EQ(tv::key_press(q.world, q.g, "vk_f8"), expected) << scheme;
    EXPECT_EQ(tv::key_check(q.world, q.g, "vk_nothing"), 0) << scheme;
    // Pads answer under every scheme.
    EXPECT_EQ(tv::joystick_press(q.world, q.g, 1), 1) << scheme;
  }
  // Held is not pressed.
  q.g.mController = 0;
  // key_held stays set, so this is a later frame of the same hold.
  q.in.key_pressed[static_cast<int>(rt::Key::Left)] = false;
  q.frame();
  EXPECT_EQ(tv::key_check(q.world, q.g, "vk_left"), 1);
  EXPECT_EQ(tv::key_press(q.world, q.g, "vk_left"), 0);
}

// With debug lines on, each yes names the question and what it asked about; a no is silent.
TEST(InputMapping, AYesLeavesADebugLineNamingTheQuestion) {
  Questions q;
  std::vector<std::string> lines;
  // The sink is looked up when a line is written, so it can be set on a world already built.
  q.world.platform().debug_sink = [&lines](std::string_view l) { lines.emplace_back(l); };
  q.g.mDebug = 1;
  q.g.mController = 0;
  q.connect(0);
  q.in.pads[0].axis_x = 1;  // held right by the stick, never pressed by it
  q.in.pads[0].held[2] = q.in.pads[0].pressed[2] = true;
  q.in.key_held[static_cast<int>(rt::Key::Down)] = q.in.key_pressed[static_cast<int>(rt::Key::Down)] = true;
  q.frame();
  tv::joystick_check(q.world, q.g, 11);
  tv::joystick_press(q.world, q.g, 11);
  tv::joystick_press(q.world, q.g, 2);
  tv::key_check(q.world, q.g, "vk_down");
  tv::key_press(q.world, q.g, "vk_down");
  tv::key_press(q.world, q.g, "vk_up");
  // Six questions leave four lines: the press of 11 and the one of vk_up got a no.
  EXPECT_EQ(lines, (std::vector<std::string>{"DEBUG : joystick_check(11)", "DEBUG : joystick_press(2)",
                                             "DEBUG : key_check(vk_down)", "DEBUG : key_press(vk_down)"}));
}

TEST(InputMapping, ThePointerImageShowsOnlyOnDesktopsUnderTouchOrNoScheme) {
  struct Case { int os, scheme; bool image; };
  // The image needs os 0 or 1 together with scheme 5 or a negative one. Touch on Android (2, 5)
  // has none, nor has a desktop under a keyboard or pad scheme.
  const Case cases[] = {{0, -2, true}, {1, -1, true}, {1, 5, true}, {0, 0, false}, {1, 4, false},
                        {2, 5, false}, {3, -2, false}, {2, -2, false}};
  for (const auto& k : cases) {
    Questions q;
    q.g.mOS = k.os;
    q.g.mController = k.scheme;
    tv::do_check_mousecursor(q.world, q.g);
    // The system pointer is hidden in each case, with or without an image to replace it.
    EXPECT_TRUE(q.world.platform().system_pointer_hidden);
    EXPECT_EQ(!q.world.platform().pointer_sprite.empty(), k.image) << k.os << "/" << k.scheme;
  }
}

}  // namespace
