/*
 * Looks keys up by name in one table, and clears a frame's one-time input while held state stays.
 */
#include "runtime/input.h"

#include <algorithm>

namespace rt {
namespace {

// Indexed by Key's value, so the order must match the enum: "left" is 0, "f1" is 10.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "left", "right", "up", "down", "pageup", "pagedown", "space", "return", "escape",
    "backspace", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

bool Input::any_press() const {
  // Pad buttons do not count here.
  return pointer_pressed || std::any_of(key_pressed.begin(), key_pressed.end(), [](bool b) { return b; });
}

void Input::next_frame() {
  key_pressed.fill(false);
  for (auto& pad : pads) pad.pressed.fill(false);
  pointer_pressed = false;
  pointer_released = false;
  notices.clear();
  // Headless::run fills in a paste after this call; set before it, the text would be lost.
  pasted.clear();
}

}  // namespace rt
