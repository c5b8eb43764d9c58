#pragma once
// One frame's input, as the backends fill it and the game reads it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Key {
  Left, Right, Up, Down, PageUp, PageDown, Space, Return, Escape, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Count
};
constexpr int kKeyCount = static_cast<int>(Key::Count);

// "left", "f7", "a", "0"...; nullopt for a name that is not a key.
std::optional<Key> key_from_name(std::string_view name);

constexpr int kPadSlots = 16;
// Buttons of the standard layout, numbered as the game numbers them: 1 left face,
// 2 bottom, 3 right, 4 top, 5/6 shoulders, 7/8 triggers, 9/10 stick presses,
// 11-14 the cross right, up, left, down. Index 0 is unused.
constexpr int kPadButtons = 14;

struct PadState {
  bool connected = false;
  std::string description;
  std::array<bool, kPadButtons + 1> held{};
  std::array<bool, kPadButtons + 1> pressed{};
  double axis_x = 0;  // left stick, -1..1
  double axis_y = 0;  // -1..1, down is positive
};

struct Notice {
  std::string event_type;  // "gamepad discovered" or "gamepad lost"
  int pad_index = -1;
};

struct Input {
  std::array<bool, kKeyCount> key_held{};
  std::array<bool, kKeyCount> key_pressed{};
  std::array<PadState, kPadSlots> pads{};
  double pointer_x = 0;  // view pixels
  double pointer_y = 0;
  bool pointer_pressed = false;
  bool pointer_held = false;
  bool pointer_released = false;
  std::vector<Notice> notices;
  // Text the player pasted (the clipboard's, by the platform's own paste), at most one
  // paste a frame; empty when none came.
  std::string pasted;

  bool held(Key k) const { return key_held[static_cast<int>(k)]; }
  bool pressed(Key k) const { return key_pressed[static_cast<int>(k)]; }
  // A key or the pointer went down in this frame (the backends hold a second press back
  // for the next frame).
  bool any_press() const;

  // Keeps what is held and the pads' connection; clears everything that happens once.
  void next_frame();
};

}  // namespace rt
