#pragma once
// The four input questions the game asks (pad button held or pressed by number, named
// key held or pressed) and the pointer image. Answers are 1 or 0.
#include <string_view>

#include "runtime/world.h"
#include "state/globals.h"

namespace tv {

constexpr double kStickDeadZone = 0.35;

// The physical button of a pad button number, or -1 outside 1..14. The backends already
// deliver buttons in the standard layout's numbering, so the physical index is the number.
int gamepad_button_index(int n);
int any_gamepad_check(const rt::World& world, Globals& g, int n);
int any_gamepad_pressed(const rt::World& world, Globals& g, int n);
int check_left_axis(const rt::World& world, int slot, int n);
int joystick_check(rt::World& world, Globals& g, int n);
int joystick_press(rt::World& world, Globals& g, int n);
// Whether the scheme reads named keys at all: the keyboard (0) and mouse/touch (5) do.
bool keys_answer(const Globals& g);
// Names such as "vk_left"; answered only under the keyboard (0) and mouse/touch (5) schemes.
int key_check(rt::World& world, const Globals& g, std::string_view name);
int key_press(rt::World& world, const Globals& g, std::string_view name);

void show_mousecursor(rt::World& world);
void hide_mousecursor(rt::World& world);
void do_check_mousecursor(rt::World& world, const Globals& g);

}  // namespace tv
