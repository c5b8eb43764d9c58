#pragma once
// SDL's keyboard, mouse and touch events as the game's input snapshot. Kept apart from
// the window so that tests can feed it events they make themselves.
#include <SDL.h>

#include <optional>

#include "runtime/input.h"

namespace rt {

std::optional<Key> key_of(SDL_Keycode code);
// The key a key event stands for: none for a letter or digit held with Ctrl or Cmd, which
// is a shortcut (Ctrl+V pastes), not a letter typed.
std::optional<Key> key_of(const SDL_KeyboardEvent& key);
// Ctrl+V, Cmd+V or Shift+Insert going down: the player pastes.
bool is_paste(const SDL_KeyboardEvent& key);

// The window in points (where mouse events are) and in pixels (where the view is placed).
struct WindowGeometry {
  int window_w = 1, window_h = 1;
  int pixels_w = 1, pixels_h = 1;
};

// The one finger that acts as the pointer: the first down, until it is lifted.
struct TouchPointer {
  bool down = false;
  SDL_TouchID touch = 0;
  SDL_FingerID finger = 0;
};

// Applies one event to the snapshot. True for a press or release of a key, button or
// finger, which the game should see without waiting for the next scheduled frame.
bool apply_event(const SDL_Event& e, const WindowGeometry& g, Input& input, TouchPointer& touch);

// True when `e` is a press and this frame's input already holds one: the game sees
// presses per frame, so a second press in the same frame would be lost (the same key) or
// run out of order (another key). Also true when `e` releases what went down in this
// frame: a quick click or touchpad tap would otherwise never be seen held, and what acts
// on a held button (a drag's origin, the page buttons, the demo menu's speed rows) would
// miss it. It, and all that follows it, waits for the next frame.
bool waits_for_next_frame(const SDL_Event& e, const Input& input, const TouchPointer& touch);

}  // namespace rt
