#pragma once
// Which machine the game runs on (mOS) and which control scheme the player uses
// (mController): keyboard, one of the pad families, or mouse/touch.
#include <string>

#include "runtime/world.h"
#include "state/globals.h"

namespace tv {

// Where set_controller takes the scheme from.
constexpr int kSchemeFromPad = 0;
constexpr int kSchemeKeyboard = 1;
constexpr int kSchemePointer = 2;

// Sets mOS once from the platform: 1 Windows, 2 Android, 3 the OUYA console, else 0.
void set_OS(rt::World& world, Globals& g);
// "UNKNOWN", "WINDOWS", "ANDROID" or "OUYA".
std::string get_OS_name(const Globals& g);
// Source 1 keyboard, 2 mouse/touch, anything else the pad in mGamepadID.
void set_controller(rt::World& world, Globals& g, int source);
// The diagnostic line of a scheme, "Controller ..." ("" for -2 and -1).
std::string controller_name(int scheme);

}  // namespace tv
