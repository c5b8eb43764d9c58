/*
 * Answers pad questions by scanning the connected pads and key questions by looking the name up in
 * a table. The two sides are gated differently: keys are silent under the pad schemes, while pads
 * answer under every scheme. A pad that answers also becomes mGamepadID, the slot set_controller
 * later reads its description from. The joystick and key functions log each yes.
 */
#include "input/input_mapping.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "state/debug.h"

namespace tv {
namespace {

constexpr std::array<std::pair<std::string_view, rt::Key>, 18> kKeyNames = {{
    {"vk_pageup", rt::Key::PageUp},
    {"vk_pagedown", rt::Key::PageDown},
    {"vk_up", rt::Key::Up},
    {"vk_left", rt::Key::Left},
    {"vk_right", rt::Key::Right},
    {"vk_down", rt::Key::Down},
    {"vk_space", rt::Key::Space},
    {"vk_escape", rt::Key::Escape},
    {"vk_backspace", rt::Key::Backspace},
    {"vk_f1", rt::Key::F1},
    {"vk_f2", rt::Key::F2},
    {"vk_f3", rt::Key::F3},
    {"vk_f4", rt::Key::F4},
    {"vk_f5", rt::Key::F5},
    {"vk_f6", rt::Key::F6},
    {"vk_f7", rt::Key::F7},
    {"vk_f8", rt::Key::F8},
    {"vk_f9", rt::Key::F9},
}};

std::optional<rt::Key> named_key(std::string_view name) {
  for (const auto& [text, key] : kKeyNames) {
    if (text == name) return key;
  }
  return std::nullopt;
}

// Runs the test on the slots marked 1 in mGamepad, lowest first, and stops at the first yes. With
// two pads holding the button, the lower slot is therefore the one stored in mGamepadID; without a
// yes the old value stays.
template <class Test>
int scan_pads(const rt::World& world, Globals& g, int n, Test test) {
  const int button = gamepad_button_index(n);
  if (button == -1) return 0;
  const int slots = std::min(g.mGamepadMax, kGamepadSlotsUsed);
  for (int slot = 0; slot < slots; ++slot) {
    if (g.mGamepad[slot] != 1) continue;
    if (test(world.input().pads[slot], slot, button)) {
      g.mGamepadID = slot;
      return 1;
    }
  }
  return 0;
}

}  // namespace

bool keys_answer(const Globals& g) { return g.mController == 0 || g.mController == 5; }

int gamepad_button_index(int n) { return n >= 1 && n <= rt::kPadButtons ? n : -1; }

// Treats the left stick as the direction buttons 11 to 14, with negative y as up. The dead zone's
// edge is still rest: for 13, an axis_x of -0.5 gives 1 and -0.35 gives 0.
int check_left_axis(const rt::World& world, int slot, int n) {
  if (slot < 0 || slot >= rt::kPadSlots) return 0;
  const auto& pad = world.input().pads[slot];
  switch (n) {
    case 11: return pad.axis_x > kStickDeadZone;
    case 12: return pad.axis_y < -kStickDeadZone;
    case 13: return pad.axis_x < -kStickDeadZone;
    case 14: return pad.axis_y > kStickDeadZone;
    default: return 0;
  }
}

int any_gamepad_check(const rt::World& world, Globals& g, int n) {
  return scan_pads(world, g, n, [&world, n](const rt::PadState& pad, int slot, int button) {
    return pad.held[button] || check_left_axis(world, slot, n) == 1;
  });
}

// Reads buttons only: a tilted stick counts as held in any_gamepad_check but never as a press
// here.
int any_gamepad_pressed(const rt::World& world, Globals& g, int n) {
  return scan_pads(world, g, n,
                   [](const rt::PadState& pad, int, int button) { return pad.pressed[button]; });
}

int joystick_check(rt::World& world, Globals& g, int n) {
  const int yes = any_gamepad_check(world, g, n);
  if (yes) debug_message(world, g, "joystick_check(" + std::to_string(n) + ")");
  return yes;
}

int joystick_press(rt::World& world, Globals& g, int n) {
  const int yes = any_gamepad_pressed(world, g, n);
  if (yes) debug_message(world, g, "joystick_press(" + std::to_string(n) + ")");
  return yes;
}

int key_check(rt::World& world, const Globals& g, std::string_view name) {
  if (!keys_answer(g)) return 0;
  auto key = named_key(name);
  // An unknown name yields no key, and the test before the dereference turns that into 0.
  const int yes = key && world.input().held(*key);
  if (yes) debug_message(world, g, "key_check(" + std::string(name) + ")");
  return yes;
}

int key_press(rt::World& world, const Globals& g, std::string_view name) {
  if (!keys_answer(g)) return 0;
  auto key = named_key(name);
  const int yes = key && world.input().pressed(*key);
  if (yes) debug_message(world, g, "key_press(" + std::string(name) + ")");
  return yes;
}

void show_mousecursor(rt::World& world) {
  world.platform().system_pointer_hidden = true;
  world.platform().pointer_sprite = "mousecursor";
}

void hide_mousecursor(rt::World& world) {
  // The system pointer stays hidden; the game draws nothing in its place.
  world.platform().system_pointer_hidden = true;
  world.platform().pointer_sprite.clear();
}

void do_check_mousecursor(rt::World& world, const Globals& g) {
  // The pointer image shows only off Android and OUYA and outside schemes 0 to 4: scheme 5 shows
  // it with mOS 1 but hides it with mOS 2. A negative scheme, none chosen yet, counts like 5.
  if ((g.mController >= 0 && g.mController <= 4) || g.mOS >= 2) {
    hide_mousecursor(world);
  } else {
    show_mousecursor(world);
  }
}

}  // namespace tv
