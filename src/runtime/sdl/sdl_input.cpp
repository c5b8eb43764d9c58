#include "runtime/sdl/sdl_input.h"

#include <algorithm>

#include "runtime/view_placement.h"

namespace rt {
namespace {

// Positions in the letterbox are clamped to the view's edge: the game never sees a
// pointer beyond its 640 x 400 pixels.
void point_at_pixels(const WindowGeometry& g, double px, double py, Input& input) {
  window_to_view(place_view(g.pixels_w, g.pixels_h), px, py, input.pointer_x, input.pointer_y);
}

void point_at_window(const WindowGeometry& g, int wx, int wy, Input& input) {
  const double px = wx * (g.pixels_w / static_cast<double>(std::max(g.window_w, 1)));
  const double py = wy * (g.pixels_h / static_cast<double>(std::max(g.window_h, 1)));
  point_at_pixels(g, px, py, input);
}

// Finger positions come as fractions of the window.
void point_at_finger(const WindowGeometry& g, const SDL_TouchFingerEvent& f, Input& input) {
  point_at_pixels(g, f.x * g.pixels_w, f.y * g.pixels_h, input);
}

bool is_pointer_finger(const TouchPointer& t, const SDL_TouchFingerEvent& f) {
  return t.down && t.touch == f.touchId && t.finger == f.fingerId;
}

void press(Input& input) {
  input.pointer_pressed = true;
  input.pointer_held = true;
}

void release(Input& input) {
  input.pointer_released = true;
  input.pointer_held = false;
}

// The events that apply_event takes as a press of a key, the left button or the pointer's
// finger.
bool is_press(const SDL_Event& e, const TouchPointer& touch) {
  switch (e.type) {
    case SDL_KEYDOWN: return !e.key.repeat && key_of(e.key).has_value();
    case SDL_MOUSEBUTTONDOWN: return e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT;
    case SDL_FINGERDOWN: return !touch.down;
    default: return false;
  }
}

// The events that apply_event takes as the release of a key, the left button or the
// pointer's finger that went down in this frame's input.
bool releases_this_frames_press(const SDL_Event& e, const Input& input, const TouchPointer& touch) {
  switch (e.type) {
    case SDL_KEYUP: {
      const auto k = key_of(e.key.keysym.sym);
      return k && input.key_pressed[static_cast<int>(*k)];
    }
    case SDL_MOUSEBUTTONUP:
      return e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && input.pointer_pressed;
    case SDL_FINGERUP: return is_pointer_finger(touch, e.tfinger) && input.pointer_pressed;
    default: return false;
  }
}

}  // namespace

std::optional<Key> key_of(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    default: break;
  }
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  }
  return std::nullopt;
}

std::optional<Key> key_of(const SDL_KeyboardEvent& key) {
  const auto k = key_of(key.keysym.sym);
  if (!k || static_cast<int>(*k) < static_cast<int>(Key::A)) return k;
  if ((key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) return std::nullopt;
  return k;
}

bool is_paste(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN || key.repeat) return false;
  const SDL_Keymod mod = static_cast<SDL_Keymod>(key.keysym.mod);
  if (key.keysym.sym == SDLK_v) return (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  return key.keysym.sym == SDLK_INSERT && (mod & KMOD_SHIFT) != 0;
}

bool apply_event(const SDL_Event& e, const WindowGeometry& g, Input& input, TouchPointer& touch) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat) return false;
      if (auto k = key_of(e.key)) {
        input.key_held[static_cast<int>(*k)] = true;
        input.key_pressed[static_cast<int>(*k)] = true;
        return true;
      }
      return false;
    case SDL_KEYUP:
      // Released whatever the modifiers: a letter let go after Ctrl must not stick.
      if (auto k = key_of(e.key.keysym.sym)) {
        input.key_held[static_cast<int>(*k)] = false;
        return true;
      }
      return false;
    // SDL also turns touches into mouse events; the finger events below stand for them,
    // so that one touch is one press.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) point_at_window(g, e.motion.x, e.motion.y, input);
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      point_at_window(g, e.button.x, e.button.y, input);
      press(input);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      point_at_window(g, e.button.x, e.button.y, input);
      release(input);
      return true;
    case SDL_FINGERDOWN:
      if (touch.down) return false;
      touch = TouchPointer{true, e.tfinger.touchId, e.tfinger.fingerId};
      point_at_finger(g, e.tfinger, input);
      press(input);
      return true;
    case SDL_FINGERMOTION:
      if (is_pointer_finger(touch, e.tfinger)) point_at_finger(g, e.tfinger, input);
      return false;
    case SDL_FINGERUP:
      if (!is_pointer_finger(touch, e.tfinger)) return false;
      touch = TouchPointer{};
      point_at_finger(g, e.tfinger, input);
      release(input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return true;  // the pads themselves are read once per frame
    default:
      return false;
  }
}

bool waits_for_next_frame(const SDL_Event& e, const Input& input, const TouchPointer& touch) {
  if (releases_this_frames_press(e, input, touch)) return true;
  if (!is_press(e, touch)) return false;
  return input.any_press();
}

}  // namespace rt
