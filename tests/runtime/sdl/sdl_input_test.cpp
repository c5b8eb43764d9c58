#include <gtest/gtest.h>

#include "runtime/sdl/sdl_input.h"

#include <vector>

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouse_button(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlInput, MouseAndFingersMapThroughScaleAndLetterbox) {
  // 960 x 600 points over 1920 x 1200 pixels: the view at 3x fills it.
  const rt::WindowGeometry hidpi{960, 600, 1920, 1200};
  // 1920 x 1080: the view at 2x, 320 pixels of letterbox left and right, 140 above.
  const rt::WindowGeometry boxed{1920, 1080, 1920, 1080};
  struct Case {
    const char* what;
    rt::WindowGeometry g;
    SDL_Event e;
    double x, y;
  };
  const Case cases[] = {
      {"mouse, points to pixels", hidpi, mouse_button(SDL_MOUSEBUTTONDOWN, 0, 480, 300), 320, 200},
      {"finger, fraction of window", hidpi, finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), 320, 200},
      {"mouse in the view", boxed, mouse_button(SDL_MOUSEBUTTONDOWN, 0, 320 + 201, 140 + 21), 100, 10},
      {"finger in the view", boxed, finger(SDL_FINGERDOWN, 1, (320 + 201) / 1920.0f, (140 + 21) / 1080.0f), 100, 10},
      {"finger in the top-left letterbox", boxed, finger(SDL_FINGERDOWN, 1, 0.01f, 0.01f), 0, 0},
      {"finger in the bottom-right letterbox", boxed, finger(SDL_FINGERDOWN, 1, 0.99f, 0.99f), 639, 399},
  };
  for (const Case& c : cases) {
    rt::Input input;
    rt::TouchPointer touch;
    EXPECT_TRUE(rt::apply_event(c.e, c.g, input, touch)) << c.what;
    EXPECT_TRUE(input.pointer_pressed && input.pointer_held) << c.what;
    EXPECT_DOUBLE_EQ(input.pointer_x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(input.pointer_y, c.y) << c.what;
  }
}

TEST(SdlInput, OneTouchIsOnePressAndOnlyTheFirstFingerPoints) {
  const rt::WindowGeometry g{640, 400, 640, 400};
  rt::Input input;
  rt::TouchPointer touch;
  auto apply = [&](const SDL_Event& e) { return rt::apply_event(e, g, input, touch); };

  ASSERT_TRUE(apply(finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f)));
  EXPECT_TRUE(input.pointer_pressed);
  EXPECT_DOUBLE_EQ(input.pointer_x, 160);
  input.next_frame();

  // SDL's mouse copy of the same touch, and its motion, change nothing.
  SDL_Event moved{};
  moved.type = SDL_MOUSEMOTION;
  moved.motion.which = SDL_TOUCH_MOUSEID;
  moved.motion.x = 600;
  EXPECT_FALSE(apply(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 160, 200)));
  EXPECT_FALSE(apply(moved));
  EXPECT_FALSE(input.pointer_pressed);
  EXPECT_DOUBLE_EQ(input.pointer_x, 160);

  // A second finger neither presses, moves nor releases the pointer.
  EXPECT_FALSE(apply(finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f)));
  EXPECT_FALSE(apply(finger(SDL_FINGERMOTION, 2, 0.9f, 0.5f)));
  EXPECT_FALSE(apply(finger(SDL_FINGERUP, 2, 0.9f, 0.5f)));
  EXPECT_FALSE(input.pointer_pressed);
  EXPECT_FALSE(input.pointer_released);
  EXPECT_TRUE(input.pointer_held);
  EXPECT_DOUBLE_EQ(input.pointer_x, 160);

  apply(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f));
  EXPECT_DOUBLE_EQ(input.pointer_x, 320);
  EXPECT_FALSE(apply(mouse_button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 320, 200)));
  EXPECT_FALSE(input.pointer_released);
  EXPECT_TRUE(apply(finger(SDL_FINGERUP, 1, 0.5f, 0.5f)));
  EXPECT_TRUE(input.pointer_released);
  EXPECT_FALSE(input.pointer_held);
  input.next_frame();

  // Once it is lifted, the next finger down is the pointer.
  EXPECT_TRUE(apply(finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f)));
  EXPECT_TRUE(input.pointer_pressed);
  EXPECT_DOUBLE_EQ(input.pointer_x, 480);
}

TEST(SdlInput, KeysPressOnceAndRepeatsAreNotPresses) {
  const rt::WindowGeometry g;
  rt::Input input;
  rt::TouchPointer touch;
  EXPECT_TRUE(rt::apply_event(key(SDL_KEYDOWN, SDLK_RIGHT), g, input, touch));
  EXPECT_TRUE(input.pressed(rt::Key::Right) && input.held(rt::Key::Right));
  input.next_frame();
  EXPECT_FALSE(rt::apply_event(key(SDL_KEYDOWN, SDLK_RIGHT, 1), g, input, touch));
  EXPECT_FALSE(input.pressed(rt::Key::Right));
  EXPECT_TRUE(rt::apply_event(key(SDL_KEYUP, SDLK_RIGHT), g, input, touch));
  EXPECT_FALSE(input.held(rt::Key::Right));
  EXPECT_FALSE(rt::apply_event(key(SDL_KEYDOWN, SDLK_CAPSLOCK), g, input, touch));
  // The function keys the game reads, up to redo's F9; F10 is none of them.
  EXPECT_EQ(rt::key_of(SDLK_F7), rt::Key::F7);
  EXPECT_EQ(rt::key_of(SDLK_F8), rt::Key::F8);
  EXPECT_EQ(rt::key_of(SDLK_F9), rt::Key::F9);
  EXPECT_EQ(rt::key_of(SDLK_F10), std::nullopt);
}

// Ctrl+V pastes: it types no V, while the keys the game always read keep their modifiers.
TEST(SdlInput, ALetterWithCtrlIsAShortcutAndCtrlVPastes) {
  const rt::WindowGeometry g;
  rt::Input input;
  rt::TouchPointer touch;
  auto with = [](SDL_Event e, Uint16 mod) {
    e.key.keysym.mod = mod;
    return e;
  };
  const SDL_Event ctrl_v = with(key(SDL_KEYDOWN, SDLK_v), KMOD_LCTRL);
  EXPECT_FALSE(rt::apply_event(ctrl_v, g, input, touch));
  EXPECT_FALSE(input.pressed(rt::Key::V));
  EXPECT_TRUE(rt::is_paste(ctrl_v.key));
  EXPECT_TRUE(rt::is_paste(with(key(SDL_KEYDOWN, SDLK_v), KMOD_RGUI).key));
  EXPECT_TRUE(rt::is_paste(with(key(SDL_KEYDOWN, SDLK_INSERT), KMOD_LSHIFT).key));
  EXPECT_FALSE(rt::is_paste(key(SDL_KEYDOWN, SDLK_v).key));
  EXPECT_FALSE(rt::is_paste(with(key(SDL_KEYDOWN, SDLK_v, 1), KMOD_LCTRL).key));
  EXPECT_FALSE(rt::is_paste(with(key(SDL_KEYUP, SDLK_v), KMOD_LCTRL).key));
  EXPECT_TRUE(rt::apply_event(with(key(SDL_KEYDOWN, SDLK_F1), KMOD_LCTRL), g, input, touch));
  EXPECT_TRUE(input.pressed(rt::Key::F1));
  input.next_frame();
  EXPECT_TRUE(rt::apply_event(key(SDL_KEYDOWN, SDLK_v), g, input, touch));
  EXPECT_TRUE(input.pressed(rt::Key::V));
  // A letter let go with Ctrl down is let go.
  EXPECT_TRUE(rt::apply_event(with(key(SDL_KEYUP, SDLK_v), KMOD_LCTRL), g, input, touch));
  EXPECT_FALSE(input.held(rt::Key::V));
}

// Keys struck faster than frames run: each press gets a frame of its own, so none is
// lost to a second press of the same key and two keys move in the order they were struck;
// and a press is held for at least the frame it went down in, as a quick click or a
// touchpad tap (down and up at once) would otherwise never be seen held.
TEST(SdlInput, APressWaitsForTheNextFrameWhenThisOneHasOne) {
  const rt::WindowGeometry g{640, 400, 640, 400};
  struct Case {
    const char* what;
    std::vector<SDL_Event> before;  // applied this frame
    SDL_Event next;
    bool waits;
  };
  const Case cases[] = {
      {"the same key again", {key(SDL_KEYDOWN, SDLK_DOWN), key(SDL_KEYUP, SDLK_DOWN)}, key(SDL_KEYDOWN, SDLK_DOWN), true},
      {"another key", {key(SDL_KEYDOWN, SDLK_RIGHT)}, key(SDL_KEYDOWN, SDLK_UP), true},
      {"a click after a key", {key(SDL_KEYDOWN, SDLK_RIGHT)}, mouse_button(SDL_MOUSEBUTTONDOWN, 0, 5, 5), true},
      {"a second click",
       {mouse_button(SDL_MOUSEBUTTONDOWN, 0, 5, 5), mouse_button(SDL_MOUSEBUTTONUP, 0, 5, 5)},
       mouse_button(SDL_MOUSEBUTTONDOWN, 0, 9, 9), true},
      {"a touch after a key", {key(SDL_KEYDOWN, SDLK_LEFT)}, finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true},
      {"the first press", {}, key(SDL_KEYDOWN, SDLK_DOWN), false},
      {"the release of this frame's key", {key(SDL_KEYDOWN, SDLK_DOWN)}, key(SDL_KEYUP, SDLK_DOWN), true},
      {"the release of this frame's click", {mouse_button(SDL_MOUSEBUTTONDOWN, 0, 5, 5)},
       mouse_button(SDL_MOUSEBUTTONUP, 0, 5, 5), true},
      {"the lift of this frame's touch", {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)}, finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
       true},
      {"the release of a key held from before", {key(SDL_KEYDOWN, SDLK_RIGHT)}, key(SDL_KEYUP, SDLK_DOWN), false},
      {"the release of a click from before", {key(SDL_KEYDOWN, SDLK_RIGHT)}, mouse_button(SDL_MOUSEBUTTONUP, 0, 5, 5),
       false},
      {"the lift of a second finger", {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)}, finger(SDL_FINGERUP, 2, 0.5f, 0.5f),
       false},
      {"a repeat", {key(SDL_KEYDOWN, SDLK_DOWN)}, key(SDL_KEYDOWN, SDLK_DOWN, 1), false},
      {"a key the game has no name for", {key(SDL_KEYDOWN, SDLK_DOWN)}, key(SDL_KEYDOWN, SDLK_CAPSLOCK), false},
      {"a second finger", {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)}, finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), false},
  };
  for (const Case& c : cases) {
    rt::Input input;
    rt::TouchPointer touch;
    for (const SDL_Event& e : c.before) rt::apply_event(e, g, input, touch);
    EXPECT_EQ(rt::waits_for_next_frame(c.next, input, touch), c.waits) << c.what;
  }
  // Once the frame has run, the press and the release that waited are taken.
  rt::Input input;
  rt::TouchPointer touch;
  rt::apply_event(key(SDL_KEYDOWN, SDLK_DOWN), g, input, touch);
  input.next_frame();
  EXPECT_FALSE(rt::waits_for_next_frame(key(SDL_KEYUP, SDLK_DOWN), input, touch));
  rt::apply_event(key(SDL_KEYUP, SDLK_DOWN), g, input, touch);
  EXPECT_FALSE(rt::waits_for_next_frame(key(SDL_KEYDOWN, SDLK_DOWN), input, touch));
  rt::apply_event(mouse_button(SDL_MOUSEBUTTONDOWN, 0, 5, 5), g, input, touch);
  input.next_frame();
  EXPECT_FALSE(rt::waits_for_next_frame(mouse_button(SDL_MOUSEBUTTONUP, 0, 5, 5), input, touch));
}

}  // namespace
